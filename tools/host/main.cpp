// modara-host: loads a VST 2 plug-in, prints what a host sees of it, and runs MIDI through
// it from a MIDI file, an event list or a built-in phrase.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/host/EventRunner.h"
#include "tools/host/EventScript.h"
#include "tools/host/MidiEvents.h"
#include "tools/host/MidiFile.h"
#include "tools/host/Phrase.h"
#include "tools/host/Plugin.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitLoadFailure = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: modara-host PLUGIN                      print the plug-in's identity\n"
    "       modara-host PLUGIN --run FILE [options] run a .mid or .txt event file\n"
    "       modara-host PLUGIN --phrase [options]   run a short built-in phrase\n"
    "options:\n"
    "  --out FILE        write the plug-in's output to FILE (.mid or .txt)\n"
    "  --block N         block size in samples (default 512)\n"
    "  --product NAME    host product name told to the plug-in\n"
    "  --no-product      tell the plug-in no host product name\n"
    "exit codes: 0 ok, 1 plug-in or file could not be loaded, 2 usage\n";

struct Arguments {
  std::string plugin;
  std::string runFile;
  std::string outFile;
  bool phrase = false;
  int blockSize = host::kDefaultBlockSize;
  std::optional<std::string> product = std::string("modara-host");
};

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t length = std::strlen(suffix);
  if (text.size() < length) return false;
  std::string tail = text.substr(text.size() - length);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == suffix;
}

bool ParseArguments(int argc, char** argv, Arguments* args) {
  if (argc < 2) return false;
  args->plugin = argv[1];
  if (args->plugin.empty() || args->plugin[0] == '-') return false;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--run" && hasValue) {
      args->runFile = argv[++i];
    } else if (option == "--out" && hasValue) {
      args->outFile = argv[++i];
    } else if (option == "--block" && hasValue) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 1 || value > 65536) return false;
      args->blockSize = static_cast<int>(value);
    } else if (option == "--product" && hasValue) {
      args->product = std::string(argv[++i]);
    } else if (option == "--no-product") {
      args->product.reset();
    } else if (option == "--phrase") {
      args->phrase = true;
    } else {
      return false;
    }
  }
  if (args->phrase && !args->runFile.empty()) return false;
  if (!args->outFile.empty() && args->runFile.empty() && !args->phrase) return false;
  if (!args->outFile.empty() && !EndsWith(args->outFile, ".mid") &&
      !EndsWith(args->outFile, ".txt")) {
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, size_t limit) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  char buffer[65536];
  while (file) {
    file.read(buffer, sizeof(buffer));
    bytes.insert(bytes.end(), buffer, buffer + file.gcount());
    if (bytes.size() > limit) return std::nullopt;
  }
  if (file.bad()) return std::nullopt;
  return bytes;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

std::string FlagNames(int32_t flags) {
  static const struct {
    int32_t bit;
    const char* name;
  } kFlags[] = {{vst::effFlagsHasEditor, "HasEditor"},
                {vst::effFlagsCanReplacing, "CanReplacing"},
                {vst::effFlagsProgramChunks, "ProgramChunks"},
                {vst::effFlagsIsSynth, "IsSynth"},
                {vst::effFlagsNoSoundInStop, "NoSoundInStop"},
                {vst::effFlagsCanDoubleReplacing, "CanDoubleReplacing"}};
  std::string names;
  int32_t known = 0;
  for (const auto& flag : kFlags) {
    known |= flag.bit;
    if (flags & flag.bit) names += std::string(names.empty() ? "" : " ") + flag.name;
  }
  if (flags & ~known) names += std::string(names.empty() ? "" : " ") + "(others)";
  return names.empty() ? "none" : names;
}

const char* CategoryName(int32_t category) {
  static const char* const kNames[] = {"unknown",   "effect",     "synth",
                                       "analysis",  "mastering",  "spacializer",
                                       "room fx",   "surround fx", "restoration",
                                       "offline",   "shell",      "generator"};
  return category >= 0 && category < 12 ? kNames[category] : "?";
}

const char* CanDoWord(int32_t answer) {
  return answer > 0 ? "yes" : answer < 0 ? "no" : "don't know";
}

void PrintIdentity(host::Plugin& plugin, const std::string& path) {
  std::printf("Plug-in        %s\n", path.c_str());
  std::printf("Effect name    %s\n", plugin.EffectName().c_str());
  std::printf("Vendor         %s\n", plugin.VendorString().c_str());
  std::printf("Product        %s\n", plugin.ProductString().c_str());
  std::printf("Vendor version %d\n", plugin.VendorVersion());
  std::printf("Unique ID      %s (0x%08X)\n", plugin.UniqueIdText().c_str(),
              static_cast<unsigned>(plugin.UniqueId()));
  std::printf("Version        %d\n", plugin.Version());
  const int32_t category = plugin.Category();
  std::printf("Category       %s (%d)\n", CategoryName(category), category);
  std::printf("Flags          %s (0x%X)\n", FlagNames(plugin.Flags()).c_str(),
              static_cast<unsigned>(plugin.Flags()));
  std::printf("Audio          %d in, %d out\n", plugin.NumInputs(), plugin.NumOutputs());
  std::printf("Programs       %d\n", plugin.NumPrograms());
  for (int32_t i = 0; i < plugin.NumPrograms() && i < 128; ++i) {
    std::printf("  %3d  \"%s\"\n", i, plugin.ProgramName(i).c_str());
  }
  std::printf("Parameters     %d\n", plugin.NumParams());
  for (int32_t i = 0; i < plugin.NumParams() && i < 1024; ++i) {
    std::printf("  %3d  \"%s\"  label \"%s\"  value %.3f  display \"%s\"%s\n", i,
                plugin.ParamName(i).c_str(), plugin.ParamLabel(i).c_str(),
                plugin.GetParameter(i), plugin.ParamDisplay(i).c_str(),
                plugin.CanBeAutomated(i) ? "  automatable" : "");
    if (const auto properties = plugin.ParameterProperties(i)) {
      std::printf("       properties: \"%s\" short \"%s\"  flags 0x%X  int %d..%d  "
                  "steps %g / %g / %g\n",
                  properties->label, properties->shortLabel,
                  static_cast<unsigned>(properties->flags), properties->minInteger,
                  properties->maxInteger, properties->stepFloat, properties->smallStepFloat,
                  properties->largeStepFloat);
    }
  }
  std::printf("canDo\n");
  for (const std::string& query : host::CommonCanDoQueries()) {
    const int32_t answer = plugin.CanDo(query);
    std::printf("  %-24s %s (%d)\n", query.c_str(), CanDoWord(answer), answer);
  }
}

void PrintEvents(const char* heading, const std::vector<host::TimedEvent>& events) {
  std::printf("%s\n", heading);
  if (events.empty()) std::printf("  (nothing)\n");
  for (const host::TimedEvent& event : events) {
    std::printf("%s\n", host::FormatEvent(event).c_str());
  }
}

std::optional<std::vector<host::TimedEvent>> LoadTimeline(const std::string& path) {
  std::string error;
  const bool midi = EndsWith(path, ".mid") || EndsWith(path, ".midi");
  const auto bytes = ReadBytes(path, midi ? host::kMaxMidiFileBytes : host::kMaxScriptBytes);
  if (!bytes) {
    std::fprintf(stderr, "modara-host: cannot read %s (missing or too large)\n", path.c_str());
    return std::nullopt;
  }
  auto timeline = midi ? host::ParseMidiFile(*bytes, host::kDefaultSampleRate, &error)
                       : host::ParseEventScript(std::string(bytes->begin(), bytes->end()),
                                                &error);
  if (!timeline) std::fprintf(stderr, "modara-host: %s: %s\n", path.c_str(), error.c_str());
  return timeline;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments(argc, argv, &args)) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }

  std::vector<host::TimedEvent> timeline;
  if (!args.runFile.empty()) {
    auto loaded = LoadTimeline(args.runFile);
    if (!loaded) return kExitLoadFailure;
    timeline = std::move(*loaded);
  } else if (args.phrase) {
    std::string error;
    timeline = host::ParseEventScript(host::PhraseScript(), &error).value_or(timeline);
  }

  host::HostConfig config;
  config.productString = args.product;
  host::LoadResult loaded = host::Plugin::Load(args.plugin, config);
  if (!loaded.plugin) {
    std::fprintf(stderr, "modara-host: %s\n", loaded.error.c_str());
    return kExitLoadFailure;
  }
  host::Plugin& plugin = *loaded.plugin;

  if (args.runFile.empty() && !args.phrase) {
    PrintIdentity(plugin, args.plugin);
    return kExitOk;
  }

  plugin.Start(host::kDefaultSampleRate, args.blockSize);
  host::RunOptions options;
  options.blockSize = args.blockSize;
  const host::RunResult result = host::RunTimeline(plugin, timeline, options);

  if (!args.outFile.empty()) {
    const bool asMidi = EndsWith(args.outFile, ".mid");
    std::string bytes;
    if (asMidi) {
      const auto file = host::WriteMidiFile(result.output, host::kDefaultSampleRate);
      bytes.assign(file.begin(), file.end());
    } else {
      bytes = host::WriteEventScript(result.output);
    }
    if (!WriteBytes(args.outFile, bytes)) {
      std::fprintf(stderr, "modara-host: cannot write %s\n", args.outFile.c_str());
      return kExitLoadFailure;
    }
    std::printf("%zu events in, %zu events out, %lld blocks of %d; written to %s\n",
                timeline.size(), result.output.size(), static_cast<long long>(result.blocks),
                args.blockSize, args.outFile.c_str());
    return kExitOk;
  }

  PrintEvents("in:", timeline);
  PrintEvents("out:", result.output);
  std::printf("%zu events in, %zu events out, %lld blocks of %d, at most %d output call(s) "
              "per block\n",
              timeline.size(), result.output.size(), static_cast<long long>(result.blocks),
              args.blockSize, result.maxCallsPerBlock);
  return kExitOk;
}
