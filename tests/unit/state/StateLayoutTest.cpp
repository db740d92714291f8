/*
 * Pins the byte layout of a state payload with two worked examples and drives ReferenceState's
 * save and load through round trips, hand-built payloads, every truncation and every single-byte
 * corruption. A payload is a signature, a header list (version, preset name, two reserved values),
 * the plugin section (scale fields and a list of note-map entries) and an assignment list, each
 * value led by a tag byte. A failed load returns one of a few StreamError texts and keeps every
 * field stored before the failure.
 */
#include "core/state/StateLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "core/state/StateContainer.h"
#include "unit/state/ReferenceState.h"
#include "unit/state/StateTestUtil.h"

namespace state {
namespace {

using state_test::Concat;
using state_test::ErrorOf;
using state_test::Hex;
using state_test::LoadReference;
using state_test::ReferenceState;
using state_test::SaveReference;

// The what() texts LoadReference returns for a value with the wrong tag and for input that ends
// too soon.
constexpr const char* kValue = "Invalid property value";
constexpr const char* kRead = "Stream read error";

// Signature, list opening and version text; WorkedExamplesLoad reads this version back as 1.03.
const char* const kHeaderHex = "54 50 46 30  01 06 04 31 2E 30 33";
// An empty preset name and the two reserved values, each as tag 0x12 with a zero four-byte length,
// then the byte that closes the header list.
const char* const kDefaultNameAndReserved = "12 00000000  12 00000000  12 00000000  00";
// The default map, each entry its own list 01 02 <byte> 00 holding a one-byte integer, FF for -1,
// between an opening 01 and a closing 00: 1 + 12 * 4 + 1 = 50 bytes.
const char* const kEntriesHex =
    "01  01 02 00 00  01 02 FF 00  01 02 02 00  01 02 FF 00  01 02 04 00  01 02 05 00"
    "    01 02 FF 00  01 02 07 00  01 02 FF 00  01 02 09 00  01 02 FF 00  01 02 0B 00  00";

std::vector<uint8_t> DefaultPayload() {
  // 11 header bytes + 16 for name and reserved values + 11 for the section opening and scale
  // fields + 50 entry bytes + 3 closing bytes (end of the plugin section and an empty assignment
  // list 01 00) = 91.
  return Hex(std::string(kHeaderHex) + kDefaultNameAndReserved + "01  01 12 00000000 02 00 09 00" +
             kEntriesHex + "00  01 00");
}

// My Preset, Major, tonic 2, Easy Mode off, controller 7 assigned to Volume.
std::vector<uint8_t> SecondPayload() {
  // Tonic 2 is 02 02 and Easy Mode off is 08 where the default has 09; the assignment section at
  // the end takes 14 bytes: 01 01, 06 06 and six name bytes, 02 07, 00 00.
  return Hex(std::string(kHeaderHex) + "06 09 4D 79 20 50 72 65 73 65 74  12 00000000 12 00000000 00" +
             "01  01 06 05 4D 61 6A 6F 72 02 02 08 00" + kEntriesHex +
             "00  01  01 06 06 56 6F 6C 75 6D 65 02 07 00  00");
}

ReferenceState SecondState() {
  ReferenceState s;
  s.presetName = "My Preset";
  s.scaleName = "Major";
  s.tonic = 2;
  s.easyMode = false;
  s.assignments = {{"Volume", 7}};
  return s;
}

TEST(StateLayout, DefaultStateIsTheWorkedExample) {
  const std::vector<uint8_t> payload = SaveReference(ReferenceState{});
  ASSERT_EQ(payload.size(), 91u);
  EXPECT_EQ(payload, DefaultPayload());

  const std::vector<uint8_t> container = BuildContainer(payload);
  // 8 header bytes + the 91-byte payload = 99, and the length field 5B 00 00 00 is 91.
  ASSERT_EQ(container.size(), 99u);
  EXPECT_EQ(std::vector<uint8_t>(container.begin(), container.begin() + 8),
            Hex("6D 6D 73 74 5B 00 00 00"));
  EXPECT_EQ(std::vector<uint8_t>(container.begin() + 8, container.end()), payload);
}

TEST(StateLayout, SecondWorkedExample) {
  EXPECT_EQ(SaveReference(SecondState()), SecondPayload());
}

TEST(StateLayout, SavedStatesLoadBackUnchanged) {
  ReferenceState unicode = SecondState();
  unicode.presetName = "\xC3\xA9t\xC3\xA9";              // wide form
  unicode.scaleName = "Caf\xC3\xA9 \xF0\x9F\x8E\xB5";    // UTF-8 form
  // A 300-byte name cannot take a one-byte length, so longer text forms are exercised as well.
  unicode.assignments = {{"Volume", 7}, {"Pan", 10}, {std::string(300, 'x'), 127}};
  ReferenceState numbers;
  numbers.tonic = 300;
  // Values at and just past the edges of the one-, two- and four-byte signed ranges.
  numbers.entries = {INT32_MIN, -129, -1, 0, 11, 127, 128, 32767, 32768, INT32_MAX, 5, 6};
  numbers.assignments = {{"", -1}};

  for (const ReferenceState& original : {ReferenceState{}, SecondState(), unicode, numbers}) {
    ReferenceState loaded;
    // A stale name shows that LoadReference resets the state before reading.
    loaded.presetName = "left over";
    EXPECT_EQ(LoadReference(SaveReference(original), loaded), "");
    EXPECT_TRUE(loaded == original) << original.presetName;
  }
}

TEST(StateLayout, WorkedExamplesLoad) {
  ReferenceState loaded;
  ASSERT_EQ(LoadReference(SecondPayload(), loaded), "");
  EXPECT_TRUE(loaded == SecondState());
  EXPECT_EQ(loaded.version, "1.03");
}

TEST(StateLayout, AnyVersionTextIsAccepted) {
  ReferenceState original = SecondState();
  original.version = "0.9 beta";
  ReferenceState loaded;
  ASSERT_EQ(LoadReference(SaveReference(original), loaded), "");
  // Checked on its own because operator== does not compare version.
  EXPECT_EQ(loaded.version, "0.9 beta");
  EXPECT_TRUE(loaded == original);
}

TEST(StateLayout, AssignmentSectionOfOneEndOfListLoadsNone) {
  std::vector<uint8_t> payload = SecondPayload();
  // The last 14 bytes are SecondPayload's one-assignment section, which opens with 01.
  const size_t assignmentsAt = payload.size() - 14;
  ASSERT_EQ(payload[assignmentsAt], 0x01);
  // A lone end-of-list byte in its place means no assignment list at all.
  payload.resize(assignmentsAt);
  payload.push_back(0x00);
  ReferenceState loaded;
  EXPECT_EQ(LoadReference(payload, loaded), "");
  EXPECT_TRUE(loaded.assignments.empty());
  EXPECT_EQ(loaded.scaleName, "Major");
}

// The sink is told to clear only when an assignment list is really there.
TEST(StateLayout, ReadAssignmentsClearsOnlyForAList) {
  struct Sink : AssignmentSink {
    int clears = 0;
    AssignmentList items{{"Old", 1}};
    void ClearAssignments() override { ++clears, items.clear(); }
    void SetAssignment(const std::string& n, int32_t v) override { items.emplace_back(n, v); }
  };
  const struct {
    std::vector<uint8_t> bytes;
    int clears;
    AssignmentList items;
    size_t position;
  } cases[] = {
      {Hex("00"), 0, {{"Old", 1}}, 0},
      {Hex("01 00"), 1, {}, 2},
      {Hex("01 01 06 01 41 02 05 00 01 06 01 42 03 00 01 00 00"), 1, {{"A", 5}, {"B", 256}}, 17},
  };
  // A lone 00 is not consumed (position 0) and leaves Old in place; an empty list clears and reads
  // 2 bytes; the third list holds A = 5 and B as the two-byte integer 03 00 01, little-endian 256,
  // over all 17 bytes.
  for (const auto& c : cases) {
    Sink sink;
    ValueReader reader(c.bytes);
    ReadAssignments(reader, sink);
    EXPECT_EQ(sink.clears, c.clears);
    EXPECT_EQ(sink.items, c.items);
    EXPECT_EQ(reader.Position(), c.position);
  }
}

TEST(StateLayout, StreamEndingAfterPluginSectionKeepsTheNoteMap) {
  std::vector<uint8_t> payload = SecondPayload();
  // Removing the 14-byte assignment section makes the stream end where that section's tag is due,
  // so the load fails with a read error yet keeps the header and scale fields.
  payload.resize(payload.size() - 14);
  ReferenceState loaded;
  EXPECT_EQ(LoadReference(payload, loaded), kRead);
  EXPECT_EQ(loaded.presetName, "My Preset");
  EXPECT_EQ(loaded.scaleName, "Major");
  EXPECT_EQ(loaded.tonic, 2);
  EXPECT_FALSE(loaded.easyMode);
}

// Builds a default payload up to the scale fields, opens the note map with 01, appends the given
// entry bytes without checking them, then closes the note map and plugin section and adds an empty
// assignment list (00 00 01 00).
std::vector<uint8_t> PayloadWithEntries(const std::vector<std::vector<uint8_t>>& entries) {
  ValueWriter writer;
  writer.WriteSignature();
  WriteHeader(writer, kVersionText, "");
  writer.WriteListBegin();
  WriteScaleFields(writer, "", 0, true);
  std::vector<uint8_t> payload = writer.TakeBytes();
  payload.push_back(0x01);
  for (const auto& entry : entries) payload = Concat(payload, entry);
  return Concat(payload, Hex("00 00 01 00"));
}

TEST(StateLayout, NoteMapEntryCounts) {
  const auto entry = [](int value) { return std::vector<uint8_t>{1, 2, uint8_t(value), 0}; };
  const struct {
    const char* name;
    int count;
    std::vector<uint8_t> extra;  // appended after `count` entries of 3
    const char* error;
    NoteMapEntries entries;
  } cases[] = {
      {"None", 0, {}, "", {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11}},
      {"Eight", 8, {}, "", {3, 3, 3, 3, 3, 3, 3, 3, -1, 9, -1, 11}},
      {"Twelve", 12, {}, "", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {"ExtraAreSkipped", 12, Hex("01 02 07 00  01 03 00 01 00"), "", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {"ExtraAreChecked", 12, Hex("01 06 00 00"), kValue, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {"BadEntryKeepsEarlier", 2, Hex("01 08 00"), kValue, {3, 3, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11}},
      {"EntryWithoutItsList", 1, Hex("02 05"), kValue, {3, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11}},
  };
  // Fewer than twelve entries overwrite only the leading ones; past twelve, entries are read and
  // dropped, one with a two-byte integer included, but still checked, so an entry holding a text
  // fails. A failure keeps what was stored before it: a boolean entry (08) after two, or a bare
  // integer without its opening 01 after one.
  for (const auto& c : cases) {
    std::vector<std::vector<uint8_t>> entries(c.count, entry(3));
    if (!c.extra.empty()) entries.push_back(c.extra);
    ReferenceState loaded;
    EXPECT_EQ(LoadReference(PayloadWithEntries(entries), loaded), c.error) << c.name;
    EXPECT_EQ(loaded.entries, c.entries) << c.name;
  }
}

TEST(StateLayout, WrongValuesFailAfterStoringWhatCameBefore) {
  const struct {
    const char* name;
    std::string hex;
    const char* error;
    const char* presetName;
    const char* scaleName;
  } cases[] = {
      {"BadSignature", "54 50 46 31 01", "Invalid stream format", "", ""},
      {"NoHeaderList", "54 50 46 30 00", kValue, "", ""},
      {"IntegerAsReserved", std::string(kHeaderHex) + "06 01 41 02 00", kValue, "A", ""},
      {"HeaderTooLong", std::string(kHeaderHex) + "06 01 41 06 00 06 00 06 00 00", kValue, "A", ""},
      {"TonicAsString",
       std::string(kHeaderHex) + "06 01 41 06 00 06 00 00 01 01 06 01 42 06 00", kValue, "A", "B"},
      {"PluginSectionNotClosed",
       std::string(kHeaderHex) + "06 01 41 06 00 06 00 00 01 01 06 01 42 02 00 09 00 01 00 01",
       kValue, "A", "B"},
  };
  // Each case stops at the first wrong tag: no header list, an integer where a reserved value
  // belongs, a fourth value where the header must close, a text for the tonic, or 01 where the
  // plugin section must close; names read before it stay.
  for (const auto& c : cases) {
    ReferenceState loaded;
    EXPECT_EQ(LoadReference(Hex(c.hex), loaded), c.error) << c.name;
    EXPECT_EQ(loaded.presetName, c.presetName) << c.name;
    EXPECT_EQ(loaded.scaleName, c.scaleName) << c.name;
  }
}

// Every field of a partial load is either its default or the value of the full load.
void ExpectPartial(const ReferenceState& partial, const ReferenceState& full, size_t cut) {
  // A default-constructed state supplies each field's reset value.
  const ReferenceState reset;
  EXPECT_TRUE(partial.presetName == reset.presetName || partial.presetName == full.presetName) << cut;
  EXPECT_TRUE(partial.scaleName == reset.scaleName || partial.scaleName == full.scaleName) << cut;
  EXPECT_TRUE(partial.tonic == reset.tonic || partial.tonic == full.tonic) << cut;
  EXPECT_TRUE(partial.easyMode == reset.easyMode || partial.easyMode == full.easyMode) << cut;
  for (int i = 0; i < kNoteMapSize; ++i)
    EXPECT_TRUE(partial.entries[i] == reset.entries[i] || partial.entries[i] == full.entries[i]) << cut;
}

TEST(StateLayout, EveryTruncationFailsWithReadError) {
  ReferenceState numbers = SecondState();
  // 300 needs more than one byte, and a 300-character scale name more than a one-byte length, so
  // cuts also land inside those longer forms.
  numbers.entries = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 300};
  numbers.presetName = "\xC3\xA9t\xC3\xA9";
  numbers.scaleName = std::string(300, 'L');
  for (const std::vector<uint8_t>& payload :
       {DefaultPayload(), SecondPayload(), SaveReference(numbers)}) {
    ReferenceState full;
    ASSERT_EQ(LoadReference(payload, full), "");
    // Every prefix from 0 to size - 1 bytes must end in a read error, never a value error, and no
    // field may hold anything the full load would not.
    for (size_t cut = 0; cut < payload.size(); ++cut) {
      ReferenceState partial;
      EXPECT_EQ(LoadReference(payload.data(), cut, partial), kRead) << cut;
      ExpectPartial(partial, full, cut);
    }
  }
}

TEST(StateLayout, EveryCorruptedByteFailsCleanlyOrLoads) {
  const std::vector<uint8_t> original = SecondPayload();
  for (size_t at = 0; at < original.size(); ++at) {
    // Each byte is replaced in turn by nine values, among them tags used in these payloads and
    // 0xFF; the load must succeed or return one of the four known texts, so no other exception may
    // escape.
    for (const uint8_t value : {0x00, 0x01, 0x02, 0x06, 0x0C, 0x12, 0x14, 0x7F, 0xFF}) {
      std::vector<uint8_t> payload = original;
      payload[at] = value;
      ReferenceState loaded;
      const std::string error = LoadReference(payload, loaded);
      EXPECT_TRUE(error.empty() || error == kValue || error == kRead ||
                  error == "Invalid stream format")
          << at << ": " << error;
    }
  }
}

}  // namespace
}  // namespace state
