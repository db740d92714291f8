// Apply through the scale panel as a person uses it: the scale and tonic menus, the Easy
// Mode box, the question and its answer, and what the note map, the keyboard, the stored
// choice and the host make of it.
#include "EditorFlow.h"

namespace editor_test {
namespace {

// One worked example: the scale, tonic and Easy Mode chosen in the panel, and the 12 map entries
// expected afterwards, with -1 meaning no target.
struct ApplyCase {
  const char* name;
  const char* scale;
  const char* tonic;
  bool easyMode;
  Entries map;
};
// Lets the test framework print a case by its name instead of its raw bytes.
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

// With Easy Mode off, Minor on A expects the same map as Major on C. With it on, the map changes:
// pitch class 0 then maps to 9.
const ApplyCase kApplyCases[] = {
    {"MajorOnC", "Major", "C", false, {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11}},
    {"MajorOnCEasy", "Major", "C", true, {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11}},
    {"MinorOnAEasy", "Minor", "A", true, {9, -1, 11, -1, 0, 2, -1, 4, -1, 5, -1, 7}},
    {"MinorOnA", "Minor", "A", false, {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11}},
    {"BebopMajorOnCEasy", "Bebop Major", "C", true, {0, 2, 4, -1, 5, 7, -1, 8, -1, 9, -1, 11}},
};

class ApplyWorkedExample : public EditorFlow, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyWorkedExample, WritesTheMapRecordsTheChoiceAndTellsTheHost) {
  const ApplyCase& c = GetParam();
  // A state no case produces, so that every entry and field Apply writes shows.
  TScaleMap& map = *plugin->ScaleMap;
  for (int pc = 0; pc < 12; ++pc) map.SetScaleMap(pc, 6);
  map.ScaleName = "Before";
  map.Tonic = 11;
  // Easy Mode starts opposite to the case, so Apply must write it for the check to pass.
  map.EasyMode = !c.easyMode;

  ChooseScale({c.scale});
  ChooseTonic(c.tonic);
  SetEasyMode(c.easyMode);
  EXPECT_EQ(Map(), (Entries{6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}));  // nothing before Apply
  // Notices sent before this point are counted, so that only those caused by this Apply are
  // compared.
  const size_t notices = host.automated.size();
  const std::string question = Apply("Yes");

  // The question quotes the scale and tonic, separated by blank lines. "Easy Mode" is added only
  // when the box is on; for MinorOnAEasy the text ends with \n\n"Easy Mode".
  EXPECT_EQ(question, std::string("Scale: \"") + c.scale + "\"\n\nTonic: \"" + c.tonic + "\"" +
                          (c.easyMode ? "\n\n\"Easy Mode\"" : ""));
  EXPECT_EQ(ui.TopModal(), nullptr);
  EXPECT_EQ(Map(), c.map);
  EXPECT_EQ(ShownLabels(), LabelsOf(c.map));
  EXPECT_EQ(map.ScaleName, c.scale);
  EXPECT_EQ(NoteName(map.Tonic), c.tonic);
  EXPECT_EQ(map.EasyMode, c.easyMode);
  ASSERT_GT(host.automated.size(), notices);
  // The newest automation notice must be for parameter index 0.
  EXPECT_EQ(host.automated.back().index, 0);
  // The panel keeps showing the choice.
  EXPECT_EQ(ShownScale(), c.scale);
  EXPECT_EQ(ShownTonic(), c.tonic);
  EXPECT_EQ(ShownEasyMode(), c.easyMode);
}

INSTANTIATE_TEST_SUITE_P(Editor, ApplyWorkedExample, ::testing::ValuesIn(kApplyCases),
                         [](const ::testing::TestParamInfo<ApplyCase>& info) { return info.param.name; });

using ApplyScaleTest = EditorFlow;

// No Easy Mode is set before the first question, yet it names Easy Mode, so the freshly opened
// panel has the box checked.
TEST_F(ApplyScaleTest, TheQuestionNamesScaleAndTonicAndEasyModeOnlyWhenItIsOn) {
  ChooseScale({"Harmonic Minor"});
  ChooseTonic("F#");
  ui.Click(*Editor().btnApply);
  TfrmMessageDlg* question = Message();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->Caption(), "Apply");
  EXPECT_EQ(question->MessageKind(), TMsgDlgType::Confirmation);
  std::vector<std::string> buttons;
  for (gui::Button* button : question->Buttons) buttons.push_back(button->Caption());
  EXPECT_EQ(buttons, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(question->lblMessage->Caption(), "Scale: \"Harmonic Minor\"\n\nTonic: \"F#\"\n\n\"Easy Mode\"");
  Answer("No");

  SetEasyMode(false);
  EXPECT_EQ(Apply("No"), "Scale: \"Harmonic Minor\"\n\nTonic: \"F#\"");
}

// Major on D with Easy Mode is applied first. After that, both No and Escape must leave the map,
// the labels, the stored choice (Tonic 2, D) and the host's notices unchanged.
TEST_F(ApplyScaleTest, AnsweringNoOrEscapeChangesNothing) {
  ApplyScale("Major", "D", true);
  const Entries before = Map();
  const size_t notices = host.automated.size();

  ChooseScale({"Minor"});
  ChooseTonic("A");
  SetEasyMode(false);
  Apply("No");
  ui.Click(*Editor().btnApply);
  ASSERT_NE(Message(), nullptr);
  ui.Key(gui::Key::Escape);

  EXPECT_EQ(ui.TopModal(), nullptr);
  EXPECT_EQ(Map(), before);
  EXPECT_EQ(ShownLabels(), LabelsOf(before));
  EXPECT_EQ(plugin->ScaleMap->ScaleName, "Major");
  EXPECT_EQ(plugin->ScaleMap->Tonic, 2);
  EXPECT_TRUE(plugin->ScaleMap->EasyMode);
  EXPECT_EQ(host.automated.size(), notices);
}

struct LoadedMeanwhileCase {
  const char* name;
  const char* scale;  // asked about
  const char* tonic;
  bool easyMode;
  Entries map;
  const char* loadedScale;  // what the host loads while the question is open
  const char* loadedTonic;
  bool loadedEasyMode;
};
void PrintTo(const LoadedMeanwhileCase& c, std::ostream* os) { *os << c.name; }

// In each case the question is about one scale while the host loads another, with Easy Mode the
// opposite way.
const LoadedMeanwhileCase kLoadedMeanwhileCases[] = {
    {"DorianOnDEasyOverMinorOnA", "Dorian", "D", true, {2, -1, 4, -1, 5, 7, -1, 9, -1, 11, -1, 0}, "Minor", "A", false},
    {"MajorOnCOverBluesOnGEasy", "Major", "C", false, {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11}, "Blues", "G", true},
};

class ApplyWithAStateLoadedMeanwhile : public EditorFlow,
                                       public ::testing::WithParamInterface<LoadedMeanwhileCase> {
 protected:
  // Fetches the plug-in's state through effGetChunk and copies its bytes into a vector; it returns
  // an empty vector when the size is not positive or no data pointer comes back.
  std::vector<uint8_t> HostChunk() {
    void* data = nullptr;
    const auto size = host.Dispatch(vst::effGetChunk, 1, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
  }
};

// The saved state has pitch class 1 edited by hand, so it differs from what any Apply writes. It
// is loaded while the question is open, and Yes must still apply what the question showed, not the
// loaded state.
TEST_P(ApplyWithAStateLoadedMeanwhile, YesAppliesWhatTheQuestionShowed) {
  const LoadedMeanwhileCase& c = GetParam();
  // The state the host will load: another scale, with a key edited by hand.
  ApplyScale(c.loadedScale, c.loadedTonic, c.loadedEasyMode);
  plugin->ScaleMap->SetScaleMap(1, 6);
  std::vector<uint8_t> loaded = HostChunk();
  ASSERT_FALSE(loaded.empty());

  ChooseScale({c.scale});
  ChooseTonic(c.tonic);
  SetEasyMode(c.easyMode);
  ui.Click(*Editor().btnApply);
  ASSERT_NE(Message(), nullptr);
  // The host loads the saved state while the question is still open.
  host.Dispatch(vst::effSetChunk, 1, static_cast<vst::VstIntPtr>(loaded.size()), loaded.data());
  Idle();  // the window shows the loaded state behind the question
  ASSERT_EQ(ShownScale(), c.loadedScale);
  Answer("Yes");

  EXPECT_EQ(ui.TopModal(), nullptr);
  EXPECT_EQ(Map(), c.map);
  EXPECT_EQ(plugin->ScaleMap->ScaleName, c.scale);
  EXPECT_EQ(NoteName(plugin->ScaleMap->Tonic), c.tonic);
  EXPECT_EQ(plugin->ScaleMap->EasyMode, c.easyMode);
  EXPECT_EQ(ShownScale(), c.scale);
  EXPECT_EQ(ShownTonic(), c.tonic);
  EXPECT_EQ(ShownEasyMode(), c.easyMode);
  EXPECT_EQ(ShownLabels(), LabelsOf(c.map));
}

INSTANTIATE_TEST_SUITE_P(Editor, ApplyWithAStateLoadedMeanwhile, ::testing::ValuesIn(kLoadedMeanwhileCases),
                         [](const ::testing::TestParamInfo<LoadedMeanwhileCase>& info) { return info.param.name; });

}  // namespace
}  // namespace editor_test
