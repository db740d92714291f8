// The editor window used the way a person uses it: keys pressed and right-clicked by pitch
// class, the scale panel's drop-downs chosen and Apply answered through its question, the
// notes the host plays sent through the effect record, and the key labels read from the
// window's pixels.
#pragma once

#include <array>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "KeyLabelReader.h"
#include "core/zrMidiCommon.h"

namespace testing_support {
inline void PrintTo(const MidiOut& event, std::ostream* os) { *os << ToString(event); }
}  // namespace testing_support

namespace editor_test {

using testing_support::MidiOut;
using Entries = std::array<int, 12>;
using Labels = std::array<std::string, 12>;

inline MidiOut NoteOn(int note, int velocity = 100) { return {0x90, note, velocity, 0}; }
inline MidiOut NoteOff(int note, int velocity = 0) { return {0x80, note, velocity, 0}; }

// The labels a map gives: each key shows its target's name, a blocked key nothing.
inline Labels LabelsOf(const Entries& entries) {
  Labels labels;
  for (size_t pc = 0; pc < 12; ++pc) labels[pc] = entries[pc] < 0 ? "" : NoteName(entries[pc]);
  return labels;
}

class EditorFlow : public EditorFixture {
 protected:
  TzrGuiMidiKeys& Keys() { return *Editor().MidiKeys; }

  // A point that only this key covers: below the black keys on a white key, high on a
  // black key (both clear of the label).
  gui::Point OnKey(int pc) {
    const TGuiSingleKey& key = Keys().Key(pc);
    const int x = (key.Left + key.Right) / 2;
    if (key.Has(TGuiSingleKey::kBlack)) return {x, key.Top + 10};
    return {x, Keys().Key(1).Bottom + 5};
  }
  void PressKey(int pc) { ui.MouseDown(Keys(), OnKey(pc)); }
  void ReleaseKey(int pc) { ui.MouseUp(Keys(), OnKey(pc)); }
  void RightClickKey(int pc) { ui.RightClick(Keys(), OnKey(pc)); }

  // ---- Scale panel ----
  // Opens the scale button's menu and chooses by path ("Jazz", "Swing").
  void ChooseScale(std::initializer_list<const char*> path) {
    ui.Click(*Editor().btnScale);
    ASSERT_NE(ui.OpenMenu(), nullptr);
    for (const char* caption : path) ASSERT_TRUE(ui.ChooseMenuItem(caption)) << caption;
  }
  void ChooseTonic(const char* name) {
    ui.Click(*Editor().btnTonic);
    ASSERT_NE(ui.OpenMenu(), nullptr);
    ASSERT_TRUE(ui.ChooseMenuItem(name)) << name;
  }
  void SetEasyMode(bool on) {
    if (Editor().chkEasyMode->Checked() != on) ui.Click(*Editor().chkEasyMode);
    ASSERT_EQ(Editor().chkEasyMode->Checked(), on);
  }
  // Clicks Apply and answers its question with the button of that caption; the question's
  // shown text is returned.
  std::string Apply(const std::string& answer) {
    ui.Click(*Editor().btnApply);
    TfrmMessageDlg* question = Message();
    EXPECT_NE(question, nullptr);
    if (!question) return "";
    EXPECT_EQ(question->Caption(), "Apply");
    const std::string text = question->lblMessage->Caption();
    Answer(answer);
    return text;
  }
  void ApplyScale(const char* scale, const char* tonic, bool easyMode) {
    ChooseScale({scale});
    ChooseTonic(tonic);
    SetEasyMode(easyMode);
    Apply("Yes");
    ASSERT_EQ(ui.TopModal(), nullptr);
  }
  // What the scale panel shows.
  std::string ShownScale() { return Editor().btnScale->Caption(); }
  std::string ShownTonic() { return Editor().btnTonic->Caption(); }
  bool ShownEasyMode() { return Editor().chkEasyMode->Checked(); }

  // ---- Keyboard ----
  Entries Map() {
    Entries entries;
    for (int pc = 0; pc < 12; ++pc) entries[static_cast<size_t>(pc)] = plugin->ScaleMap->GetScaleMap(pc);
    return entries;
  }
  // What the window shows on it now (after painting what is dirty).
  gui::Image Shown() {
    ui.Pump();
    return ui.Presented(Editor());
  }
  // The label of every key, as shown.
  Labels ShownLabels() {
    const gui::Image window = Shown();
    Labels labels;
    for (int pc = 0; pc < 12; ++pc) labels[static_cast<size_t>(pc)] = ReadKeyLabel(window, Keys(), pc).text;
    return labels;
  }
  // Whether the key is shown down: its fill (at OnKey) has the pressed colour.
  bool ShownDown(int pc) {
    const gui::Image window = Shown();
    const gui::Point p = OnKey(pc);
    const gui::Point at = Keys().FormPos();
    return window.At(at.x + p.x, at.y + p.y) == Keys().PressedColor();
  }

  // ---- Host ----
  // One processing block with these incoming events, then the host's idle call; returns
  // what the block sent out.
  std::vector<MidiOut> Play(const std::vector<MidiOut>& events) {
    std::vector<MidiOut> out = host.Block(events);
    Idle();
    return out;
  }
  std::string Info() { return Editor().lblInfo->Caption(); }
};

}  // namespace editor_test
