// The sections of a saved state, written and read one at a time so that the module can
// put its own plug-in section in between and store every field as soon as it is read.
//
// A whole payload, in order:
//   WriteSignature; WriteHeader; WriteListBegin; <plug-in section>; WriteListEnd;
//   WriteAssignments
// and when reading:
//   ExpectSignature; ExpectTag(List); ReadHeader; ExpectTag(List); <plug-in section>;
//   ExpectTag(EndOfList); ReadAssignments
// where this plug-in's section is WriteScaleFields + WriteNoteMapEntries, read back by
// ReadPluginSection.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/state/ValueReader.h"
#include "core/state/ValueWriter.h"

namespace state {

inline constexpr char kVersionText[] = "1.03";
inline constexpr int kNoteMapSize = 12;

using NoteMapEntries = std::array<int32_t, kNoteMapSize>;
using AssignmentList = std::vector<std::pair<std::string, int32_t>>;  // parameter name, controller

// Receivers of the fields as they are read. A failure part-way leaves earlier calls done.
class HeaderSink {
 public:
  virtual ~HeaderSink() = default;
  virtual void SetPresetName(const std::string& name) = 0;
};

class PluginStateSink {
 public:
  virtual ~PluginStateSink() = default;
  virtual void SetScaleName(const std::string& name) = 0;
  virtual void SetTonic(int32_t tonic) = 0;
  virtual void SetEasyMode(bool easyMode) = 0;
  // index is 0 to kNoteMapSize - 1; the value is passed on as read.
  virtual void SetScaleMapEntry(int index, int32_t entry) = 0;
};

class AssignmentSink {
 public:
  virtual ~AssignmentSink() = default;
  virtual void ClearAssignments() = 0;
  virtual void SetAssignment(const std::string& name, int32_t number) = 0;
};

// The header list, from its list tag to its end: version, preset name, two reserved
// (empty) strings.
void WriteHeader(ValueWriter& writer, std::string_view version, std::string_view presetName);
// Reads the header after its list tag, up to and including its end of list; returns the
// version text and hands the preset name to the sink as soon as it is read.
std::string ReadHeader(ValueReader& reader, HeaderSink& sink);

// This plug-in's section, without the list tag around it that the caller writes.
void WriteScaleFields(ValueWriter& writer, std::string_view scaleName, int32_t tonic, bool easyMode);
void WriteNoteMapEntries(ValueWriter& writer, const NoteMapEntries& entries);
// Reads what those two wrote. Fewer than twelve entries leave the rest to the sink's
// defaults; entries after the twelfth are read and checked but not stored.
void ReadPluginSection(ValueReader& reader, PluginStateSink& sink);

// The assignment list, from its list tag to its end, in list order.
void WriteAssignments(ValueWriter& writer, const AssignmentList& assignments);
// A list tag next: clears the sink's assignments and reads the list. An end of list next:
// leaves it unread and the assignments untouched. The end of the data fails.
void ReadAssignments(ValueReader& reader, AssignmentSink& sink);

}  // namespace state
