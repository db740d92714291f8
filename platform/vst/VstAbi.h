// The VST 2 binary interface as a host and a plug-in see it: the effect record, the
// dispatcher and host-callback opcodes we use, events, time information, parameter
// properties and the editor rectangle. Declared here from the published interface; the
// layout checks at the end hold for both the 32-bit and the 64-bit ABI.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vst {

using VstIntPtr = std::intptr_t;

// Declared ahead because the function-pointer types below take an AEffect* and are themselves
// field types of AEffect.
struct AEffect;

using HostCallback = VstIntPtr (*)(AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value,
                                   void* ptr, float opt);
using DispatcherProc = VstIntPtr (*)(AEffect* effect, int32_t opcode, int32_t index,
                                     VstIntPtr value, void* ptr, float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                   int32_t frames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);

// Packs four characters with the first in the most significant byte, as identifiers are.
constexpr int32_t FourCC(char a, char b, char c, char d) {
  // Each char goes through uint8_t first, so a negative char such as -1 gives 0xFF in its own byte
  // instead of setting every higher bit; 'a' of FourCC('a','b','c','d') lands in bits 24 to 31.
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

constexpr int32_t kEffectMagic = FourCC('V', 's', 't', 'P');

// The host reads these fields and calls through these pointers directly, so the layout must match
// the checks at the end byte for byte; no field may be added, removed or reordered.
struct AEffect {
  int32_t magic;
  // Every host request arrives through this pointer with an opcode from EffectOpcode and the same
  // six arguments as HostCallback.
  DispatcherProc dispatcher;
  ProcessProc process;  // the old accumulating call
  SetParameterProc setParameter;
  GetParameterProc getParameter;
  int32_t numPrograms;
  int32_t numParams;
  int32_t numInputs;
  int32_t numOutputs;
  int32_t flags;
  VstIntPtr resvd1;
  VstIntPtr resvd2;
  int32_t initialDelay;
  int32_t realQualities;
  int32_t offQualities;
  float ioRatio;
  void* object;
  void* user;
  int32_t uniqueID;
  int32_t version;
  // The replacing call writes its result over the output buffers instead of adding to them;
  // effFlagsCanReplacing tells the host it is set.
  ProcessProc processReplacing;
  ProcessDoubleProc processDoubleReplacing;
  // Spare space that brings the record to 144 bytes on 32-bit targets and 192 on 64-bit ones, as
  // asserted below.
  char future[56];
};

enum EffectFlags : int32_t {
  effFlagsHasEditor = 1 << 0,
  effFlagsCanReplacing = 1 << 4,
  effFlagsProgramChunks = 1 << 5,
  effFlagsIsSynth = 1 << 8,
  effFlagsNoSoundInStop = 1 << 9,
  effFlagsCanDoubleReplacing = 1 << 12,
};

// Requests of the host to the plug-in (dispatcher opcodes).
enum EffectOpcode : int32_t {
  effOpen = 0,
  effClose = 1,
  effSetProgram = 2,
  effGetProgram = 3,
  effSetProgramName = 4,
  effGetProgramName = 5,
  effGetParamLabel = 6,
  effGetParamDisplay = 7,
  effGetParamName = 8,
  effSetSampleRate = 10,
  effSetBlockSize = 11,
  effMainsChanged = 12,
  effEditGetRect = 13,
  effEditOpen = 14,
  effEditClose = 15,
  effEditIdle = 19,
  effGetChunk = 23,
  effSetChunk = 24,
  effProcessEvents = 25,
  effCanBeAutomated = 26,
  effString2Parameter = 27,
  effGetProgramNameIndexed = 29,
  effGetPlugCategory = 35,
  effSetBypass = 44,
  effGetEffectName = 45,
  effGetVendorString = 47,
  effGetProductString = 48,
  effGetVendorVersion = 49,
  effVendorSpecific = 50,
  effCanDo = 51,
  effGetTailSize = 52,
  effGetParameterProperties = 56,
  effGetVstVersion = 58,
  effStartProcess = 71,
  effStopProcess = 72,
  effBeginLoadBank = 75,
  effBeginLoadProgram = 76,
  effSetProcessPrecision = 77,
  effGetNumMidiInputChannels = 78,
  effGetNumMidiOutputChannels = 79,
};

// Requests of the plug-in to the host (host callback opcodes).
enum HostOpcode : int32_t {
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterGetTime = 7,
  audioMasterProcessEvents = 8,
  audioMasterIOChanged = 13,
  audioMasterSizeWindow = 15,
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterCanDo = 37,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44,
};

enum PlugCategory : int32_t {
  kPlugCategUnknown = 0,
  kPlugCategEffect = 1,
  kPlugCategSynth = 2,
};

// Buffer sizes the interface promises for strings handed to us to fill.
constexpr size_t kVstMaxProgNameLen = 24;
constexpr size_t kVstMaxParamStrLen = 8;
constexpr size_t kVstMaxVendorStrLen = 64;
constexpr size_t kVstMaxProductStrLen = 64;
constexpr size_t kVstMaxEffectNameLen = 32;

constexpr int32_t kVstVersion = 2400;

enum EventType : int32_t {
  kVstMidiType = 1,
  kVstSysExType = 6,
};

// The common header of every event: type tells which concrete struct the pointer really is, and
// both event structs are 32 bytes, so a VstMidiEvent can be reached through a VstEvent pointer
// once type is checked.
struct VstEvent {
  int32_t type;
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  char data[16];
};

// midiData[0] is the status byte and [1], [2] the data bytes; deltaFrames counts samples from the
// start of the block, and MidiMessages clamps negative ones to 0.
struct VstMidiEvent {
  int32_t type;
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  int32_t noteLength;
  int32_t noteOffset;
  char midiData[4];
  char detune;
  char noteOffVelocity;
  char reserved1;
  char reserved2;
};

// A list of events; the host and the plug-in allocate it with room for numEvents pointers.
struct VstEvents {
  int32_t numEvents;
  VstIntPtr reserved;
  VstEvent* events[2];
};

enum TimeInfoFlags : int32_t {
  kVstTransportChanged = 1 << 0,
  kVstTransportPlaying = 1 << 1,
  kVstTransportCycleActive = 1 << 2,
  kVstTransportRecording = 1 << 3,
  kVstPpqPosValid = 1 << 9,
  kVstTempoValid = 1 << 10,
};

struct VstTimeInfo {
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  int32_t smpteOffset;
  int32_t smpteFrameRate;
  int32_t samplesToNextClock;
  int32_t flags;
};

enum ParameterFlags : int32_t {
  kVstParameterIsSwitch = 1 << 0,
  kVstParameterUsesIntegerMinMax = 1 << 1,
  kVstParameterUsesFloatStep = 1 << 2,
  kVstParameterUsesIntStep = 1 << 3,
  kVstParameterCanRamp = 1 << 6,
};

struct VstParameterProperties {
  float stepFloat;
  float smallStepFloat;
  float largeStepFloat;
  char label[64];
  int32_t flags;
  int32_t minInteger;
  int32_t maxInteger;
  int32_t stepInteger;
  int32_t largeStepInteger;
  char shortLabel[8];
  int16_t displayIndex;
  int16_t category;
  int16_t numParametersInCategory;
  int16_t reserved;
  char categoryLabel[24];
  char future[16];
};

// Edges, not origin and size: an editor 400 wide and 300 high at the origin is top 0, left 0,
// bottom 300, right 400.
struct ERect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

// ---- Layout checks: a host built by anyone must see the same bytes. ----
constexpr bool kIs64 = sizeof(void*) == 8;
// Gives the 64-bit figure when pointers are 8 bytes, else the 32-bit one; the assert below rules
// out any other pointer size.
constexpr size_t Pick(size_t bits32, size_t bits64) { return kIs64 ? bits64 : bits32; }

static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "32- or 64-bit targets only");
static_assert(sizeof(AEffect) == Pick(144, 192));
// Pointer fields align to their own size: on 64-bit the 4-byte magic is followed by 4 bytes of
// padding, so dispatcher sits at 8, not 4.
static_assert(offsetof(AEffect, dispatcher) == Pick(4, 8));
static_assert(offsetof(AEffect, process) == Pick(8, 16));
static_assert(offsetof(AEffect, setParameter) == Pick(12, 24));
static_assert(offsetof(AEffect, getParameter) == Pick(16, 32));
static_assert(offsetof(AEffect, numPrograms) == Pick(20, 40));
static_assert(offsetof(AEffect, numParams) == Pick(24, 44));
static_assert(offsetof(AEffect, numInputs) == Pick(28, 48));
static_assert(offsetof(AEffect, numOutputs) == Pick(32, 52));
static_assert(offsetof(AEffect, flags) == Pick(36, 56));
static_assert(offsetof(AEffect, resvd1) == Pick(40, 64));
static_assert(offsetof(AEffect, resvd2) == Pick(44, 72));
static_assert(offsetof(AEffect, initialDelay) == Pick(48, 80));
// On 64-bit, initialDelay, realQualities and offQualities fill 80 to 91, so ioRatio ends at 96,
// where object gets its 8-byte alignment without padding.
static_assert(offsetof(AEffect, ioRatio) == Pick(60, 92));
static_assert(offsetof(AEffect, object) == Pick(64, 96));
static_assert(offsetof(AEffect, user) == Pick(68, 104));
static_assert(offsetof(AEffect, uniqueID) == Pick(72, 112));
static_assert(offsetof(AEffect, version) == Pick(76, 116));
static_assert(offsetof(AEffect, processReplacing) == Pick(80, 120));
static_assert(offsetof(AEffect, processDoubleReplacing) == Pick(84, 128));
static_assert(offsetof(AEffect, future) == Pick(88, 136));

static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, deltaFrames) == 8);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
static_assert(offsetof(VstMidiEvent, noteOffVelocity) == 29);
// On 64-bit, numEvents is padded to 8 before reserved, and the two pointer slots take 16 to 31,
// giving 32.
static_assert(sizeof(VstEvents) == Pick(16, 32));
static_assert(offsetof(VstEvents, reserved) == Pick(4, 8));
static_assert(offsetof(VstEvents, events) == Pick(8, 16));

static_assert(sizeof(VstTimeInfo) == 88);
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64);
static_assert(offsetof(VstTimeInfo, flags) == 84);

// Three step floats take 12 bytes, then label runs to 76, five int32s to 96, shortLabel to 104,
// four int16s to 112, and 40 bytes of labels and spare make 152.
static_assert(sizeof(VstParameterProperties) == 152);
static_assert(offsetof(VstParameterProperties, label) == 12);
static_assert(offsetof(VstParameterProperties, flags) == 76);
static_assert(offsetof(VstParameterProperties, shortLabel) == 96);
static_assert(offsetof(VstParameterProperties, displayIndex) == 104);
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112);
static_assert(offsetof(VstParameterProperties, future) == 136);

static_assert(sizeof(ERect) == 8);
static_assert(offsetof(ERect, right) == 6);

}  // namespace vst
