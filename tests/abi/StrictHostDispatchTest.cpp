// Every dispatcher opcode from 0 to 80 with odd indices, values and pointers, the way a
// careless or hostile host calls them: nothing crashes, and a string answer never writes
// past the length the binary interface documents for it.
//
// The pointers are null or a small zeroed buffer guarded on both sides by a canary pattern.
// Wild non-null pointers are not passed: effEditOpen (a window handle), effGetChunk and
// effEditGetRect (a place for a pointer), effSetChunk (`value` bytes to read),
// effProcessEvents (an event list), effGetParameterProperties (a structure to fill),
// effCanDo and effSetProgramName (a string to read) all dereference theirs by definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tests/abi/StrictHost.h"

namespace {

using host::Plugin;
using strict_host::LoadOpened;
using strict_host::StillMapsNotes;
using vst::VstIntPtr;

constexpr int32_t kLastOpcode = 80;
constexpr uint8_t kCanary = 0xA5;
constexpr size_t kGuard = 64;

// Bytes an opcode may write at its pointer: a string's documented length and its NUL.
// Others get room for one pointer (what effGetChunk and effEditGetRect write).
size_t Room(int32_t opcode) {
  switch (opcode) {
    case vst::effGetParamLabel:
    case vst::effGetParamDisplay:
    case vst::effGetParamName:
      return vst::kVstMaxParamStrLen + 1;
    case vst::effGetProgramName:
    case vst::effGetProgramNameIndexed:
      return vst::kVstMaxProgNameLen + 1;
    case vst::effGetEffectName:
      return vst::kVstMaxEffectNameLen + 1;
    case vst::effGetVendorString:
      return vst::kVstMaxVendorStrLen + 1;
    case vst::effGetProductString:
      return vst::kVstMaxProductStrLen + 1;
    default:
      return sizeof(void*);
  }
}

// Opcodes whose pointer must be something other than a small buffer (see the top).
bool NeedsAStructure(int32_t opcode) {
  return opcode == vst::effEditOpen || opcode == vst::effSetChunk ||
         opcode == vst::effGetParameterProperties;
}

// A zeroed region of `room` bytes with canaries before and after it.
class GuardedBuffer {
 public:
  explicit GuardedBuffer(size_t room) : room_(room), bytes_(kGuard + room + kGuard, kCanary) {
    std::fill_n(bytes_.begin() + kGuard, room_, 0);
  }
  void* Region() { return bytes_.data() + kGuard; }
  // The first canary byte that changed, as an offset from the region's start; 0 when none.
  std::ptrdiff_t Overwritten() const {
    for (size_t i = 0; i < kGuard; ++i) {
      if (bytes_[i] != kCanary) return std::ptrdiff_t(i) - std::ptrdiff_t(kGuard);
      if (bytes_[kGuard + room_ + i] != kCanary) return std::ptrdiff_t(room_ + i);
    }
    return 0;
  }

 private:
  size_t room_;
  std::vector<uint8_t> bytes_;
};

const int32_t kIndices[] = {0, -1, 1, 1000, INT32_MAX, INT32_MIN};
const VstIntPtr kValues[] = {0, -1, 1, 1 << 20, INTPTR_MAX, INTPTR_MIN};

class StrictHostDispatch : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    plugin = LoadOpened();
    ASSERT_TRUE(plugin);
    plugin->SetSampleRate(44100.0f);
    plugin->SetBlockSize(512);
    if (GetParam()) plugin->SetMains(true);
  }
  testing_support::TempDataDir dataDir;
  std::unique_ptr<Plugin> plugin;
};

TEST_P(StrictHostDispatch, EveryOpcodeWithNullAndOddArguments) {
  for (int32_t opcode = 0; opcode <= kLastOpcode; ++opcode) {
    if (opcode == vst::effClose) continue;  // ends the instance: the instance tests do it
    for (int32_t index : kIndices) {
      for (VstIntPtr value : kValues) {
        for (float opt : {0.0f, -1.0f, 1e9f}) plugin->Dispatch(opcode, index, value, nullptr, opt);
      }
    }
    // No window to open an editor in: no editor, whatever else came with it.
    if (opcode == vst::effEditOpen) {
      EXPECT_EQ(plugin->Dispatch(vst::effEditOpen, 0, 0, nullptr), 0);
      EXPECT_EQ(plugin->Dispatch(vst::effEditIdle), 0);
    }
    ASSERT_TRUE(StillMapsNotes(*plugin)) << "after opcode " << opcode;
  }
}

TEST_P(StrictHostDispatch, WritesNothingPastTheDocumentedLength) {
  for (int32_t opcode = 0; opcode <= kLastOpcode; ++opcode) {
    if (opcode == vst::effClose || NeedsAStructure(opcode)) continue;
    for (int32_t index : kIndices) {
      for (VstIntPtr value : kValues) {
        GuardedBuffer buffer(Room(opcode));
        plugin->Dispatch(opcode, index, value, buffer.Region());
        ASSERT_EQ(buffer.Overwritten(), 0)
            << "opcode " << opcode << " index " << index << " value " << value;
      }
    }
    ASSERT_TRUE(StillMapsNotes(*plugin)) << "after opcode " << opcode;
  }
}

// A name longer than a program name may be is cut, NUL included, inside the documented
// length: the plug-in keeps its last byte for the NUL.
TEST_P(StrictHostDispatch, CutsLongNamesAtTheirLength) {
  const std::string longName(200, 'n');
  plugin->Dispatch(vst::effSetProgramName, 0, 0, const_cast<char*>(longName.c_str()));
  for (int32_t opcode : {vst::effGetProgramName, vst::effGetProgramNameIndexed}) {
    GuardedBuffer buffer(Room(opcode));
    plugin->Dispatch(opcode, 0, 0, buffer.Region());
    EXPECT_EQ(buffer.Overwritten(), 0) << opcode;
    const char* text = static_cast<const char*>(buffer.Region());
    EXPECT_EQ(std::string(text, strnlen(text, Room(opcode))),
              longName.substr(0, vst::kVstMaxProgNameLen - 1))
        << opcode;
  }
}

INSTANTIATE_TEST_SUITE_P(Mains, StrictHostDispatch, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "mains_on" : "mains_off"; });

}  // namespace
