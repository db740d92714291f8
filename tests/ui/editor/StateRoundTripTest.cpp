// The applied scale through the ways the state travels: preset files, Init, closing and
// reopening the window, and the host's chunks. The keyboard must show the map and the scale
// panel the scale, tonic and Easy Mode that came back.
#include "EditorFlow.h"

#include "frame/zrInputDlg.h"
#include "platform/os/Os.h"

namespace editor_test {
namespace {

const Entries kMinorOnAEasy{9, -1, 11, -1, 0, 2, -1, 4, -1, 5, -1, 7};
const Entries kBebopMajorOnE{0, 1, -1, 3, 4, -1, 6, -1, 8, 9, -1, 11};
const Entries kResetMap{0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11};

class StateRoundTripTest : public EditorFlow {
 protected:
  void ExpectShown(const Entries& map, const char* scale, const char* tonic, bool easyMode) {
    EXPECT_EQ(Map(), map);
    EXPECT_EQ(ShownLabels(), LabelsOf(map));
    EXPECT_EQ(ShownScale(), scale);
    EXPECT_EQ(ShownTonic(), tonic);
    EXPECT_EQ(ShownEasyMode(), easyMode);
  }
  void SaveThroughTheMenu(const std::string& name) {
    Choose({"Save Preset"});
    auto* prompt = dynamic_cast<TfrmInputDlg*>(ui.TopModal());
    ASSERT_NE(prompt, nullptr);
    ui.Key(gui::LetterKey('A'), gui::ssCtrl);
    ui.Type(name);
    ui.Click(*prompt->btnOK);
    ASSERT_EQ(ui.TopModal(), nullptr);
  }
  std::vector<uint8_t> HostChunk() {
    void* data = nullptr;
    const auto size = host.Dispatch(vst::effGetChunk, 1, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
  }
  void SetHostChunk(std::vector<uint8_t> chunk) {
    host.Dispatch(vst::effSetChunk, 1, static_cast<vst::VstIntPtr>(chunk.size()), chunk.data());
  }
};

TEST_F(StateRoundTripTest, SavePresetInitAndLoadPresetBringBackMapAndPanel) {
  ApplyScale("Minor", "A", true);
  SaveThroughTheMenu("Minor A");
  ASSERT_TRUE(os::FileExists(PresetPath("Minor A")));

  Choose({"Init"});
  Answer("Yes");
  ExpectShown(kResetMap, "Major", "C", true);

  Choose({"Load Preset"});
  ASSERT_NE(Browser(), nullptr);
  ui.Click(*Browser()->btnOK);
  EXPECT_EQ(plugin->PresetName, "Minor A");
  ExpectShown(kMinorOnAEasy, "Minor", "A", true);

  // A choice not applied is undone by the browser too, even when it loads nothing.
  ChooseScale({"Blues"});
  ChooseTonic("G");
  SetEasyMode(false);
  Choose({"Load Preset"});
  ASSERT_NE(Browser(), nullptr);
  ui.Click(*Browser()->btnCancel);
  ExpectShown(kMinorOnAEasy, "Minor", "A", true);
}

TEST_F(StateRoundTripTest, ReopeningTheWindowShowsTheAppliedScaleNotAnUnappliedChoice) {
  ApplyScale("Bebop Major", "E", false);
  ExpectShown(kBebopMajorOnE, "Bebop Major", "E", false);
  ChooseScale({"Blues"});
  ChooseTonic("G");
  SetEasyMode(true);
  Close();
  ASSERT_TRUE(Open());
  ExpectShown(kBebopMajorOnE, "Bebop Major", "E", false);
}

TEST_F(StateRoundTripTest, AnEarlierHostChunkBringsItsMapAndScaleBack) {
  ApplyScale("Minor", "A", true);
  const std::vector<uint8_t> minor = HostChunk();
  ApplyScale("Bebop Major", "E", false);
  const std::vector<uint8_t> bebop = HostChunk();
  ASSERT_FALSE(minor.empty());

  // Loaded while the window is open: shown from the next idle on.
  SetHostChunk(minor);
  Idle();
  ExpectShown(kMinorOnAEasy, "Minor", "A", true);
  Close();
  ASSERT_TRUE(Open());
  ExpectShown(kMinorOnAEasy, "Minor", "A", true);

  // Loaded while it is closed.
  Close();
  SetHostChunk(bebop);
  ASSERT_TRUE(Open());
  ExpectShown(kBebopMajorOnE, "Bebop Major", "E", false);
}

}  // namespace
}  // namespace editor_test
