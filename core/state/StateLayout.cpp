/*
 * Writes and reads the header, plug-in and assignment sections as nested lists. Each reader hands
 * fields to its sink as they come, so a StreamError part-way leaves earlier fields applied.
 * ReadHeader expects its caller to have taken the opening list tag. ReadPluginSection and
 * ReadAssignments take their own.
 */
#include "core/state/StateLayout.h"

namespace state {

void WriteHeader(ValueWriter& writer, std::string_view version, std::string_view presetName) {
  writer.WriteListBegin();
  writer.WriteString(version);
  writer.WriteString(presetName);
  writer.WriteString("");
  writer.WriteString("");
  writer.WriteListEnd();
}

std::string ReadHeader(ValueReader& reader, HeaderSink& sink) {
  std::string version = reader.ReadString();
  // The name reaches the sink before the reserved strings are read, so a failure in those strings
  // leaves the name set.
  sink.SetPresetName(reader.ReadString());
  reader.ReadString();
  reader.ReadString();
  reader.ExpectTag(ValueTag::EndOfList);
  return version;
}

void WriteScaleFields(ValueWriter& writer, std::string_view scaleName, int32_t tonic, bool easyMode) {
  writer.WriteListBegin();
  writer.WriteString(scaleName);
  writer.WriteInteger(tonic);
  writer.WriteBoolean(easyMode);
  writer.WriteListEnd();
}

void WriteNoteMapEntries(ValueWriter& writer, const NoteMapEntries& entries) {
  writer.WriteListBegin();
  for (const int32_t entry : entries) {
    writer.WriteListBegin();
    writer.WriteInteger(entry);
    writer.WriteListEnd();
  }
  writer.WriteListEnd();
}

void ReadPluginSection(ValueReader& reader, PluginStateSink& sink) {
  reader.ExpectTag(ValueTag::List);
  sink.SetScaleName(reader.ReadString());
  sink.SetTonic(reader.ReadInteger());
  sink.SetEasyMode(reader.ReadBoolean());
  reader.ExpectTag(ValueTag::EndOfList);

  reader.ExpectTag(ValueTag::List);
  int index = 0;
  while (!reader.NextIsEndOfList()) {
    reader.ExpectTag(ValueTag::List);
    const int32_t entry = reader.ReadInteger();
    // index counts only the stored entries. With 14 entries, entries 0 to 11 are stored and the
    // last two are only read and checked.
    if (index < kNoteMapSize) sink.SetScaleMapEntry(index++, entry);
    reader.ExpectTag(ValueTag::EndOfList);
  }
  reader.ExpectTag(ValueTag::EndOfList);
}

void WriteAssignments(ValueWriter& writer, const AssignmentList& assignments) {
  writer.WriteListBegin();
  for (const auto& [name, number] : assignments) {
    writer.WriteListBegin();
    writer.WriteString(name);
    writer.WriteInteger(number);
    writer.WriteListEnd();
  }
  writer.WriteListEnd();
}

void ReadAssignments(ValueReader& reader, AssignmentSink& sink) {
  if (reader.NextIsEndOfList()) return;
  // The assignments are cleared before the list is read, so a failure inside the list leaves an
  // empty or partial set.
  sink.ClearAssignments();
  reader.ExpectTag(ValueTag::List);
  while (!reader.NextIsEndOfList()) {
    reader.ExpectTag(ValueTag::List);
    const std::string name = reader.ReadString();
    const int32_t number = reader.ReadInteger();
    // The item's end tag is checked before the item is stored, so a cut-off item is never
    // assigned.
    reader.ExpectTag(ValueTag::EndOfList);
    sink.SetAssignment(name, number);
  }
  reader.ExpectTag(ValueTag::EndOfList);
}

}  // namespace state

