// A preview ends the note it started and no other, when the note map changes while the key
// is held and the window then closes under the mouse, or when a blocked key is unblocked.
#include <string>
#include <vector>

#include "EditorFixture.h"

namespace editor_test {
namespace {

using testing_support::MidiOut;

struct HeldCase {
  const char* name;
  int key;          // pitch class pressed
  int before;       // its map entry when pressed (-1 blocks it)
  int after;        // the entry set while it is held
  bool closeFirst;  // the window closes before the button comes up
};

class PreviewNoteOffTest : public EditorFixture, public ::testing::WithParamInterface<HeldCase> {
 protected:
  gui::Point KeyPoint(int key) {
    const TGuiSingleKey& k = Editor().MidiKeys->Key(key);
    const int y = k.Has(TGuiSingleKey::kBlack) ? (k.Top + k.Bottom) / 2 : k.Bottom - 8;
    return {(k.Left + k.Right) / 2, y};
  }
};

TEST_P(PreviewNoteOffTest, TheReleaseEndsTheNoteThePressStarted) {
  const HeldCase& c = GetParam();
  plugin->ScaleMap->SetScaleMap(c.key, c.before);
  const gui::Point at = KeyPoint(c.key);
  ui.MouseDown(*Editor().MidiKeys, at);
  std::vector<MidiOut> sent = host.Block({});
  plugin->ScaleMap->SetScaleMap(c.key, c.after);
  if (c.closeFirst)
    Close();
  else
    ui.MouseUp(*Editor().MidiKeys, at);
  const std::vector<MidiOut> ended = host.Block({});
  sent.insert(sent.end(), ended.begin(), ended.end());

  std::vector<MidiOut> expected;
  if (c.before >= 0) {
    const int note = TfrmEditor::kPreviewBaseNote + c.before;
    expected = {{0x90, note, TfrmEditor::kPreviewVelocity, 0}, {0x80, note, TfrmEditor::kPreviewVelocity, 0}};
  }
  std::string shown, wanted;
  for (const MidiOut& e : sent) shown += testing_support::ToString(e);
  for (const MidiOut& e : expected) wanted += testing_support::ToString(e);
  EXPECT_EQ(shown, wanted);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewNoteOffTest,
                         ::testing::Values(HeldCase{"UnblockedWhileHeld", 1, -1, 2, false},
                                           HeldCase{"WindowClosedAfterAChange", 9, 9, 11, true},
                                           HeldCase{"WindowClosedAfterABlock", 5, 5, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editor_test
