// modara-host: loads a VST 2 plug-in, prints what a host sees of it, and runs MIDI through
// it from a MIDI file, an event list or a built-in phrase; or opens its editor in a window
// while playing in real time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/host/EditorRun.h"
#include "tools/host/EventRunner.h"
#include "tools/host/EventScript.h"
#include "tools/host/MidiEvents.h"
#include "tools/host/MidiFile.h"
#include "tools/host/Phrase.h"
#include "tools/host/Plugin.h"

namespace {

// Process exit codes, matching the list at the end of the usage text.
constexpr int kExitOk = 0;
constexpr int kExitLoadFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoEditor = 3;

const char kUsage[] =
    "usage: modara-host PLUGIN                      print the plug-in's identity\n"
    "       modara-host PLUGIN --run FILE [options] run a .mid or .txt event file\n"
    "       modara-host PLUGIN --phrase [options]   run a short built-in phrase\n"
    "       modara-host PLUGIN --editor [--run FILE | --phrase] [options]\n"
    "                                open the plug-in's editor in a window; meanwhile a\n"
    "                                processing thread plays the file or phrase in real\n"
    "                                time, over and over (without one: empty blocks, the\n"
    "                                transport stopped); what came out is printed when\n"
    "                                the window is closed or the time is up\n"
    "options:\n"
    "  --out FILE        write the plug-in's output to FILE (.mid or .txt)\n"
    "  --block N         block size in samples (default 512)\n"
    "  --product NAME    host product name told to the plug-in\n"
    "  --no-product      tell the plug-in no host product name\n"
    "editor options:\n"
    "  --seconds N       close the editor after N seconds (default: when the window is closed)\n"
    "  --idle-hz N       editor idle calls per second (default 30)\n"
    "  --screenshot FILE.png\n"
    "                    write what the screen shows of the host window (the editor and\n"
    "                    any of its menus over it) just before closing\n"
    "exit codes: 0 ok, 1 plug-in or file could not be loaded or written, 2 usage,\n"
    "            3 no editor (no window system, or the plug-in refused to open it)\n";

// Parsed command line. product starts as the host's own name; --no-product empties it so that the
// plug-in is told no product at all. seconds stays 0 unless --seconds is given.
struct Arguments {
  std::string plugin;
  std::string runFile;
  std::string outFile;
  bool phrase = false;
  int blockSize = host::kDefaultBlockSize;
  std::optional<std::string> product = std::string("modara-host");
  bool editor = false;
  double seconds = 0;
  int idleHz = 30;
  std::string screenshot;
};

// Case-insensitive only on the text's side: just the tail of text is lowercased, so suffix must be
// given in lowercase. "OUT.MID" matches ".mid".
bool EndsWith(const std::string& text, const char* suffix) {
  const size_t length = std::strlen(suffix);
  if (text.size() < length) return false;
  std::string tail = text.substr(text.size() - length);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == suffix;
}

// The number is rejected when the text is empty, when anything trails the number, or when it falls
// outside [low, high]. Written as a negated range test, the check also rejects NaN, since every
// comparison with NaN is false.
bool ParseNumber(const char* text, double low, double high, double* value) {
  char* end = nullptr;
  const double number = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(number >= low && number <= high)) return false;
  *value = number;
  return true;
}

// argv[1] must be the plug-in path and must not look like an option. An option that needs a value
// matches only when a value follows; otherwise it falls through to the final else and the whole
// line is rejected. A repeated option keeps its last value.
bool ParseArguments(int argc, char** argv, Arguments* args) {
  if (argc < 2) return false;
  bool editorOption = false;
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
      // Empty text leaves end at the start with *end at the terminator, so it parses as 0 and is
      // caught by the lower bound; text such as "512x" is caught by the trailing-character test.
      if (*end != '\0' || value < 1 || value > 65536) return false;
      args->blockSize = static_cast<int>(value);
    } else if (option == "--product" && hasValue) {
      args->product = std::string(argv[++i]);
    } else if (option == "--no-product") {
      args->product.reset();
    } else if (option == "--phrase") {
      args->phrase = true;
    } else if (option == "--editor") {
      args->editor = true;
    } else if (option == "--seconds" && hasValue) {
      // Editor-only options are only noted here, because --editor may come later on the line; the
      // pairing is checked once the whole line has been read.
      editorOption = true;
      if (!ParseNumber(argv[++i], 0.001, 86400.0, &args->seconds)) return false;
    } else if (option == "--idle-hz" && hasValue) {
      editorOption = true;
      double hz = 0;
      // Only whole numbers are accepted, so "2.5" fails even though it lies within 1 to 1000.
      if (!ParseNumber(argv[++i], 1, 1000, &hz) || hz != static_cast<int>(hz)) return false;
      args->idleHz = static_cast<int>(hz);
    } else if (option == "--screenshot" && hasValue) {
      editorOption = true;
      args->screenshot = argv[++i];
    } else {
      return false;
    }
  }
  // Rules across options: editor options need --editor, a screenshot must be .png, a run file and
  // --phrase exclude each other, and --out needs something to run and must name a .mid or .txt
  // file.
  if (editorOption && !args->editor) return false;
  if (!args->screenshot.empty() && !EndsWith(args->screenshot, ".png")) return false;
  if (args->phrase && !args->runFile.empty()) return false;
  if (!args->outFile.empty() && args->runFile.empty() && !args->phrase) return false;
  if (!args->outFile.empty() && !EndsWith(args->outFile, ".mid") &&
      !EndsWith(args->outFile, ".txt")) {
    return false;
  }
  return true;
}

// Reads the file in 64 KiB chunks and gives up as soon as more than limit bytes have been read, so
// an oversized file is rejected without being read in full. The last, partial read is still
// appended, because gcount reports it even after end of file.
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
  // Reaching end of file also ends the loop; only bad() marks a real read error.
  if (file.bad()) return std::nullopt;
  return bytes;
}

// Truncates any existing file. The stream's state after the write covers both a failure to open
// and a failed write.
bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// Lists the known flag bits that are set, in table order and separated by spaces. It adds
// "(others)" when any bit outside the table is set, and gives "none" when nothing at all was
// named.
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
  // Categories 0 to 11 index the name table; any other value, negative ones included, prints as
  // "?".
  return category >= 0 && category < 12 ? kNames[category] : "?";
}

// Follows the canDo convention: positive means yes, negative means no and 0 means the plug-in gave
// no answer.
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
  // Listing stops at 128 programs and 1024 parameters, so a plug-in that reports huge counts
  // cannot flood the output; the counts themselves are still printed in full.
  for (int32_t i = 0; i < plugin.NumPrograms() && i < 128; ++i) {
    std::printf("  %3d  \"%s\"\n", i, plugin.ProgramName(i).c_str());
  }
  std::printf("Parameters     %d\n", plugin.NumParams());
  for (int32_t i = 0; i < plugin.NumParams() && i < 1024; ++i) {
    std::printf("  %3d  \"%s\"  label \"%s\"  value %.3f  display \"%s\"%s\n", i,
                plugin.ParamName(i).c_str(), plugin.ParamLabel(i).c_str(),
                plugin.GetParameter(i), plugin.ParamDisplay(i).c_str(),
                plugin.CanBeAutomated(i) ? "  automatable" : "");
    // Printed only when the plug-in answers the properties request.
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
  // The extension picks both the size limit and the parser: .mid and .midi are read as a MIDI
  // file, and anything else as an event script.
  const bool midi = EndsWith(path, ".mid") || EndsWith(path, ".midi");
  const auto bytes = ReadBytes(path, midi ? host::kMaxMidiFileBytes : host::kMaxScriptBytes);
  if (!bytes) {
    std::fprintf(stderr, "modara-host: cannot read %s (missing or too large)\n", path.c_str());
    return std::nullopt;
  }
  // MIDI file times are converted at the default sample rate. That is also the rate main passes to
  // Start and the rate WriteOutput uses, so timing round-trips.
  auto timeline = midi ? host::ParseMidiFile(*bytes, host::kDefaultSampleRate, &error)
                       : host::ParseEventScript(std::string(bytes->begin(), bytes->end()),
                                                &error);
  if (!timeline) std::fprintf(stderr, "modara-host: %s: %s\n", path.c_str(), error.c_str());
  return timeline;
}

std::string WindowTitle(host::Plugin& plugin, const std::string& path) {
  std::string name = plugin.EffectName();
  if (name.empty()) name = plugin.ProductString();
  // With no separator, find_last_of returns npos, and npos + 1 wraps to 0, so the whole path
  // becomes the title.
  if (name.empty()) name = path.substr(path.find_last_of("/\\") + 1);
  return name;
}

// A .mid path gets a MIDI file; any other path gets the event-script text, since ParseArguments
// lets only .txt through otherwise.
bool WriteOutput(const std::string& path, const std::vector<host::TimedEvent>& output) {
  std::string bytes;
  if (EndsWith(path, ".mid")) {
    const auto file = host::WriteMidiFile(output, host::kDefaultSampleRate);
    bytes.assign(file.begin(), file.end());
  } else {
    bytes = host::WriteEventScript(output);
  }
  if (WriteBytes(path, bytes)) return true;
  std::fprintf(stderr, "modara-host: cannot write %s\n", path.c_str());
  return false;
}

// Returns kExitNoEditor when the window could not open. It returns kExitLoadFailure when the
// output or a requested screenshot could not be written, and kExitOk otherwise.
int RunEditor(host::Plugin& plugin, const Arguments& args,
              const std::vector<host::TimedEvent>& timeline) {
  host::EditorRunOptions options;
  options.seconds = args.seconds;
  options.idleHz = args.idleHz;
  options.screenshot = args.screenshot;
  options.blockSize = args.blockSize;
  const host::EditorRunResult result =
      host::RunEditor(plugin, WindowTitle(plugin, args.plugin), timeline, options);
  if (!result.opened) {
    std::fprintf(stderr, "modara-host: cannot open the editor: %s\n", result.error.c_str());
    return kExitNoEditor;
  }
  const host::PlayerResult& played = result.played;
  // When output goes to a file, the in and out event lists are not printed; only the summary lines
  // follow.
  if (!args.outFile.empty() && !WriteOutput(args.outFile, played.output)) return kExitLoadFailure;
  if (args.outFile.empty()) {
    if (!timeline.empty()) PrintEvents("in (each pass):", timeline);
    PrintEvents("out:", played.output);
  }
  std::printf("editor open %.1f s in a %dx%d window, %lld idle calls\n", result.secondsOpen,
              result.size.width, result.size.height, result.idles);
  if (timeline.empty()) {
    std::printf("nothing to play: %zu events out, %lld empty blocks of %d with the transport "
                "stopped, %lld late, at most %d output call(s) per block\n",
                played.output.size(), static_cast<long long>(played.blocks), args.blockSize,
                static_cast<long long>(played.lateBlocks), played.maxCallsPerBlock);
  } else {
    std::printf("%zu events in per pass, %zu events out, %lld blocks of %d in %lld pass(es), "
                "%lld late, at most %d output call(s) per block\n",
                timeline.size(), played.output.size(), static_cast<long long>(played.blocks),
                args.blockSize, static_cast<long long>(played.passes),
                static_cast<long long>(played.lateBlocks), played.maxCallsPerBlock);
  }
  if (played.dropped > 0) {
    std::printf("%lld events out found no room and were not kept\n",
                static_cast<long long>(played.dropped));
  }
  if (!args.outFile.empty()) std::printf("output written to %s\n", args.outFile.c_str());
  if (!args.screenshot.empty()) {
    // A width of 0 means no screenshot was captured, and the reason is in result.error.
    if (result.screenshot.width == 0) {
      std::fprintf(stderr, "modara-host: no screenshot: %s\n", result.error.c_str());
      return kExitLoadFailure;
    }
    std::printf("screenshot %dx%d written to %s\n", result.screenshot.width,
                result.screenshot.height, args.screenshot.c_str());
  }
  return kExitOk;
}

}  // namespace

// The timeline is loaded before the plug-in, so a bad event file fails before any plug-in code
// runs.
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
    // A phrase that fails to parse falls back to the still-empty timeline, which plays as empty
    // blocks.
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

  // The plug-in is started here because the real-time player requires a started plug-in.
  if (args.editor) {
    plugin.Start(host::kDefaultSampleRate, args.blockSize);
    return RunEditor(plugin, args, timeline);
  }
  // With neither a file nor a phrase, only the identity is printed; Start is not called on this
  // path.
  if (args.runFile.empty() && !args.phrase) {
    PrintIdentity(plugin, args.plugin);
    return kExitOk;
  }

  plugin.Start(host::kDefaultSampleRate, args.blockSize);
  host::RunOptions options;
  options.blockSize = args.blockSize;
  const host::RunResult result = host::RunTimeline(plugin, timeline, options);

  // With --out, only a one-line summary is printed instead of the event lists.
  if (!args.outFile.empty()) {
    if (!WriteOutput(args.outFile, result.output)) return kExitLoadFailure;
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
