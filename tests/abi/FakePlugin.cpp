// A tiny VST 2 plug-in for testing the host library: it echoes every MIDI event of a block
// back in one host call (at the block, or at an editor idle), sends controller 123 when the
// transport stops, records the host's product name at creation, and keeps a chunk and one
// parameter. Built once per entry-point variant: FAKE_ENTRY_VSTPLUGINMAIN, FAKE_ENTRY_MAIN,
// or neither (exports nothing); and with FAKE_EDITOR, an editor window (FakeEditorWindow.h)
// instead of the idle echo, so that idles may come while another thread plays.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst/VstAbi.h"
#ifdef FAKE_EDITOR
#include "tests/abi/FakeEditorWindow.h"
#endif

#ifdef _WIN32
// Gives the entry point C linkage and makes it visible from the library.
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using vst::VstIntPtr;

// Queue drops any event past this many until the next flush.
constexpr int kCapacity = 2048;

// There is one object per instance: effect.object points back here, and effClose deletes it.
// pending collects events between flushes, and outgoing holds the copies that the list points into
// during the host call.
struct Echo {
  vst::AEffect effect{};
  vst::HostCallback host = nullptr;
  std::string hostProduct;
  float parameter = 0.0f;
  std::vector<char> chunk;
  bool wasPlaying = false;
  vst::VstMidiEvent pending[kCapacity] = {};
  int pendingCount = 0;
  vst::VstMidiEvent outgoing[kCapacity] = {};
  // This is laid out like VstEvents but with room for kCapacity pointers, so it can be passed as a
  // VstEvents pointer.
  struct {
    int32_t numEvents;
    VstIntPtr reserved;
    vst::VstEvent* events[kCapacity];
  } list{};
#ifdef FAKE_EDITOR
  std::unique_ptr<fake::EditorWindow> editor;
  vst::ERect rect{};
  int width = fake::kEditorWidth, height = fake::kEditorHeight;
  bool rectOnlyWhenOpen = false;
  int idles = 0;
#endif
};

#ifdef FAKE_EDITOR
VstIntPtr EditorRequest(vst::AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value,
                        void* ptr, bool* handled);
#endif

Echo* Self(vst::AEffect* effect) { return static_cast<Echo*>(effect->object); }

// A null destination is ignored.
void CopyText(void* destination, const std::string& text) {
  if (destination) std::strcpy(static_cast<char*>(destination), text.c_str());
}

void Queue(Echo* echo, const vst::VstMidiEvent& event) {
  if (echo->pendingCount < kCapacity) echo->pending[echo->pendingCount++] = event;
}

// Sends everything queued in one host call.
void Flush(vst::AEffect* effect) {
  // The count is reset before the host call. For example, three queued events go out as numEvents
  // 3, with three pointers into outgoing.
  Echo* echo = Self(effect);
  if (echo->pendingCount == 0) return;
  for (int i = 0; i < echo->pendingCount; ++i) {
    echo->outgoing[i] = echo->pending[i];
    echo->list.events[i] = reinterpret_cast<vst::VstEvent*>(&echo->outgoing[i]);
  }
  echo->list.numEvents = echo->pendingCount;
  echo->pendingCount = 0;
  echo->host(effect, vst::audioMasterProcessEvents, 0, 0, &echo->list, 0.0f);
}

// In editor builds, EditorRequest gets the first say, and its answer stands when it marks the
// opcode handled. effClose is passed on, so the editor is destroyed before the instance is
// deleted.
VstIntPtr Dispatcher(vst::AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value,
                     void* ptr, float opt) {
  Echo* echo = Self(effect);
#ifdef FAKE_EDITOR
  bool handled = false;
  const VstIntPtr answer = EditorRequest(effect, opcode, index, value, ptr, &handled);
  if (handled) return answer;
#endif
  switch (opcode) {
    case vst::effClose:
      // This deletes the whole instance, the AEffect included, so the effect pointer is dead after
      // this call.
      delete echo;
      return 1;
    case vst::effGetEffectName:
#ifdef FAKE_EDITOR
      CopyText(ptr, "Echo Editor");
#else
      CopyText(ptr, "Echo");
#endif
      return 1;
    case vst::effGetVendorString:
      CopyText(ptr, "Test Vendor");
      return 1;
    case vst::effGetProductString:
      CopyText(ptr, echo->hostProduct);
      return 1;
    case vst::effGetVendorVersion:
      return 42;
    case vst::effGetPlugCategory:
      return vst::kPlugCategSynth;
    case vst::effGetProgramNameIndexed:
      if (index != 0) return 0;
      CopyText(ptr, "Only");
      return 1;
    case vst::effGetParamName:
      CopyText(ptr, "level");
      return 1;
    case vst::effGetParamLabel:
      CopyText(ptr, "dB");
      return 1;
    case vst::effCanDo:
      // Answers 1 for "receiveVstMidiEvent", -1 for "offline" and 0 for anything else.
      if (ptr && std::strcmp(static_cast<char*>(ptr), "receiveVstMidiEvent") == 0) return 1;
      if (ptr && std::strcmp(static_cast<char*>(ptr), "offline") == 0) return -1;
      return 0;
    // The pointer goes into the vector and stays valid until the next set. The size includes the
    // trailing index byte.
    case vst::effGetChunk:
      if (!ptr) return 0;
      *static_cast<void**>(ptr) = echo->chunk.data();
      return static_cast<VstIntPtr>(echo->chunk.size());
    case vst::effSetChunk: {
      const char* bytes = static_cast<const char*>(ptr);
      // Setting 4 bytes with index 1 means a later get returns 5 bytes ending in 1.
      echo->chunk.assign(bytes, bytes + value);
      echo->chunk.push_back(static_cast<char>(index));  // remembers program (1) or bank (0)
      return 1;
    }
    case vst::effEditIdle:  // stands for an editor that sends notes of its own
      // In editor builds EditorRequest always handles effEditIdle, so this flush happens only in
      // the build without an editor.
      Flush(effect);
      return 1;
    case vst::effVendorSpecific:
      // For example, index 2 and value 40 give 42. Editor builds reach this only for indices that
      // EditorRequest does not claim.
      return value + index;
    // Only MIDI events are queued; null and other kinds are skipped. They go back out at the next
    // block or, without an editor, at the next idle.
    case vst::effProcessEvents: {
      const auto* events = static_cast<const vst::VstEvents*>(ptr);
      if (!events) return 0;
      for (int32_t i = 0; i < events->numEvents; ++i) {
        const vst::VstEvent* event = events->events[i];
        if (event && event->type == vst::kVstMidiType) {
          Queue(echo, *reinterpret_cast<const vst::VstMidiEvent*>(event));
        }
      }
      return 1;
    }
    default:
      return 0;
  }
}

#ifdef FAKE_EDITOR
VstIntPtr EditorRequest(vst::AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value,
                        void* ptr, bool* handled) {
  Echo* echo = Self(effect);
  *handled = true;
  switch (opcode) {
    case vst::effClose:
      echo->editor.reset();
      *handled = false;  // and the rest as usual
      return 0;
    // ERect is given as top, left, bottom, right, so it reads {0, 0, height, width}. It is kept in
    // the instance, so the pointer handed out stays valid after the call.
    case vst::effEditGetRect:
      if (!ptr) return 0;
      if (echo->rectOnlyWhenOpen && !echo->editor) {
        *static_cast<vst::ERect**>(ptr) = nullptr;
        return 0;
      }
      echo->rect = vst::ERect{0, 0, static_cast<int16_t>(echo->height),
                              static_cast<int16_t>(echo->width)};
      *static_cast<vst::ERect**>(ptr) = &echo->rect;
      return 1;
    case vst::effEditOpen:
      // A second open while one is already open is refused.
      if (echo->editor) return 0;
      echo->editor = fake::EditorWindow::Open(ptr, echo->width, echo->height);
      return echo->editor ? 1 : 0;
    case vst::effEditClose:
      echo->editor.reset();
      return 1;
    case vst::effEditIdle:
      if (!echo->editor) return 0;
      // Only idles that come while an editor is open are counted.
      ++echo->idles;
      echo->editor->Idle();
      return 1;
    case vst::effVendorSpecific: {
      // Sizes are packed as width << 16 | height, so value 320 << 16 | 200 gives width 320 and
      // height 200.
      const int width = static_cast<int>(value >> 16), height = static_cast<int>(value & 0xFFFF);
      switch (index) {
        case fake::kSetSize:
          echo->width = width;
          echo->height = height;
          if (echo->editor) echo->editor->Resize(width, height);
          return 1;
        case fake::kAskForSize:
          // The size is passed to the host, and the host's answer is returned.
          return echo->host(effect, vst::audioMasterSizeWindow, width, height, nullptr, 0.0f);
        case fake::kRectOnlyWhenOpen:
          echo->rectOnlyWhenOpen = value != 0;
          return 1;
        case fake::kIdleCount:
          return echo->idles;
        case fake::kParentSizeAtOpen:
          if (!echo->editor) return 0;
          // The parent size is packed back the same way; it is 0 when no editor is open.
          return echo->editor->ParentWidthAtOpen() << 16 | echo->editor->ParentHeightAtOpen();
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  *handled = false;
  return 0;
}
#endif

// Both outputs are cleared, so the host always gets silence. A null time counts as not playing.
// When the transport has just stopped, a controller 123 (all notes off) on channel 1 is queued,
// and the one flush at the end sends it together with this block's echoes.
void ProcessReplacing(vst::AEffect* effect, float** inputs, float** outputs, int32_t frames) {
  Echo* echo = Self(effect);
  for (int channel = 0; channel < 2; ++channel) {
    std::memset(outputs[channel], 0, sizeof(float) * static_cast<size_t>(frames));
  }
  const auto* time = reinterpret_cast<const vst::VstTimeInfo*>(
      echo->host(effect, vst::audioMasterGetTime, 0, vst::kVstTransportPlaying, nullptr, 0.0f));
  const bool playing = time && (time->flags & vst::kVstTransportPlaying);
  if (echo->wasPlaying && !playing) {
    vst::VstMidiEvent allOff{};
    allOff.type = vst::kVstMidiType;
    allOff.byteSize = sizeof(allOff);
    allOff.midiData[0] = static_cast<char>(0xB0);
    allOff.midiData[1] = 123;
    Queue(echo, allOff);
  }
  echo->wasPlaying = playing;
  Flush(effect);
}

// The value is stored and reported to the host as automation. The getter ignores the index, so
// there is one value in all.
void SetParameter(vst::AEffect* effect, int32_t index, float value) {
  Self(effect)->parameter = value;
  Self(effect)->host(effect, vst::audioMasterAutomate, index, 0, nullptr, value);
}

float GetParameter(vst::AEffect* effect, int32_t index) { return Self(effect)->parameter; }

// The build with no exported entry point has no caller for this function, hence maybe_unused.
[[maybe_unused]] vst::AEffect* Create(vst::HostCallback host) {
  auto* echo = new Echo;
  vst::AEffect& effect = echo->effect;
  effect.magic = vst::kEffectMagic;
  effect.dispatcher = Dispatcher;
  effect.setParameter = SetParameter;
  effect.getParameter = GetParameter;
  effect.processReplacing = ProcessReplacing;
  effect.numPrograms = 1;
  effect.numParams = 1;
  effect.numOutputs = 2;
  effect.flags = vst::effFlagsCanReplacing | vst::effFlagsProgramChunks | vst::effFlagsIsSynth;
#ifdef FAKE_EDITOR
  effect.flags |= vst::effFlagsHasEditor;
#endif
  effect.uniqueID = vst::FourCC('e', 'c', 'h', 'o');
  effect.version = 7;
  effect.object = echo;
  echo->host = host;
  // The host does not know this effect yet: it must still answer for this very instance.
  if (host(&effect, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
    delete echo;
    return nullptr;
  }
  // The buffer is zeroed and one byte longer than the maximum length, so a full-length answer
  // still ends in a terminator. A host that answers 0 is recorded as "(none)".
  char product[vst::kVstMaxProductStrLen + 1] = {};
  echo->hostProduct = host(&effect, vst::audioMasterGetProductString, 0, 0, product, 0.0f)
                          ? std::string(product)
                          : std::string("(none)");
  return &effect;
}

}  // namespace

#if defined(FAKE_ENTRY_VSTPLUGINMAIN)
FAKE_EXPORT vst::AEffect* VSTPluginMain(vst::HostCallback host) { return Create(host); }
#elif defined(FAKE_ENTRY_MAIN) && defined(_WIN32)
// Older hosts look for "main": fake_main.def exports this function under that name (a
// label would miss the underscore that x86 adds to C names).
extern "C" vst::AEffect* FakeMainEntry(vst::HostCallback host) { return Create(host); }
#elif defined(FAKE_ENTRY_MAIN)
// Older hosts look for "main"; C++ reserves that name, so the symbol is given by label.
FAKE_EXPORT vst::AEffect* FakeMainEntry(vst::HostCallback host) __asm__("main");
// The declaration just above, with its assembler label, sets the exported symbol name to "main".
FAKE_EXPORT vst::AEffect* FakeMainEntry(vst::HostCallback host) { return Create(host); }
#endif
