// A plain state that drives the section readers and writers the way the module does, so
// that tests and the fuzzer can exercise whole payloads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/state/StateLayout.h"
#include "core/state/StreamError.h"

namespace state_test {

// The note map after a reset: the pitch classes of C major pass, the others are blocked.
inline constexpr state::NoteMapEntries kDefaultEntries = {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11};

struct ReferenceState : state::HeaderSink, state::PluginStateSink, state::AssignmentSink {
  std::string version = state::kVersionText;
  std::string presetName;
  std::string scaleName;
  int32_t tonic = 0;
  bool easyMode = true;
  state::NoteMapEntries entries = kDefaultEntries;
  state::AssignmentList assignments;

  void SetPresetName(const std::string& name) override { presetName = name; }
  void SetScaleName(const std::string& name) override { scaleName = name; }
  void SetTonic(int32_t value) override { tonic = value; }
  void SetEasyMode(bool value) override { easyMode = value; }
  void SetScaleMapEntry(int index, int32_t entry) override { entries.at(index) = entry; }
  void ClearAssignments() override { assignments.clear(); }
  // A name set twice keeps its first position and takes the last number.
  void SetAssignment(const std::string& name, int32_t number) override {
    for (auto& assignment : assignments) {
      if (assignment.first == name) {
        assignment.second = number;
        return;
      }
    }
    assignments.emplace_back(name, number);
  }

  bool operator==(const ReferenceState& other) const {
    return presetName == other.presetName && scaleName == other.scaleName &&
           tonic == other.tonic && easyMode == other.easyMode && entries == other.entries &&
           assignments == other.assignments;
  }
};

inline std::vector<uint8_t> SaveReference(const ReferenceState& s) {
  state::ValueWriter writer;
  writer.WriteSignature();
  state::WriteHeader(writer, s.version, s.presetName);
  writer.WriteListBegin();
  state::WriteScaleFields(writer, s.scaleName, s.tonic, s.easyMode);
  state::WriteNoteMapEntries(writer, s.entries);
  writer.WriteListEnd();
  state::WriteAssignments(writer, s.assignments);
  return writer.TakeBytes();
}

// Resets `s`, then reads the payload into it field by field. Returns the error text, or
// an empty text on success; on failure `s` keeps what was read before the error.
inline std::string LoadReference(const uint8_t* payload, size_t size, ReferenceState& s) {
  s = ReferenceState{};
  try {
    state::ValueReader reader(payload, size);
    reader.ExpectSignature();
    reader.ExpectTag(state::ValueTag::List);
    s.version = state::ReadHeader(reader, s);
    reader.ExpectTag(state::ValueTag::List);
    state::ReadPluginSection(reader, s);
    reader.ExpectTag(state::ValueTag::EndOfList);
    state::ReadAssignments(reader, s);
    return "";
  } catch (const state::StreamError& e) {
    return e.what();
  }
}

inline std::string LoadReference(const std::vector<uint8_t>& payload, ReferenceState& s) {
  return LoadReference(payload.data(), payload.size(), s);
}

}  // namespace state_test
