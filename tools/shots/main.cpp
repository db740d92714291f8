// modara-shots: renders the plug-in's editor window to PNGs without any display, in every
// skin, as a host would show it and as a user would work with it.
//
//   modara-shots DIR        writes, per skin, into DIR (created when missing):
//     apply-<skin>.png      the Apply question for Dorian on D with Easy Mode
//     editor-<skin>.png     the window with that scale applied and a preset name
//     menu-<skin>.png       the main menu with its Skin submenu open
//     dialog-<skin>.png     the question of the Init command
//     browser-<skin>.png    the preset browser with 45 presets and its scroll bar
//     note-<skin>.png       the note popup of the E key, its target checked
//     scales-<skin>.png     the scale menu with the "Jazz" group open and its scale checked
//     chord-<skin>.png      a chord the host plays, highlighted, with the information line
//   and once, in the first skin:
//     scales-long.png       a scale menu of 400 scales, some with very long names, taller
//                           than the work area: scrolled a little, long names cut with "…"
//
//   modara-shots --guide DIR  the same, with a user guide in the data folder, so that the main
//                             menu shows Open User Guide (the pictures of the guide itself)
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/zrPlugin.h"
#include "editor/zrEditor.h"
#include "editor/zrScaleLibrary.h"
#include "frame/zrEditorWindow.h"
#include "platform/gui/App.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/MenuWindow.h"
#include "platform/gui/Style.h"
#include "platform/gui/headless/HeadlessSession.h"
#include "platform/os/Os.h"
#include "platform/vst/VstAbi.h"

namespace {

using namespace gui;

constexpr Color kHostBackground = Hex(0x2B2F33);
constexpr int kMargin = 16;
// A point on the host's own window, away from the editor: where the mouse rests.
constexpr Point kParked{4, 4};

// Everything on the virtual screen, cut to the showing windows and a margin around them.
Image Screen(HeadlessSession& ui) {
  ui.Pump();
  const std::vector<HeadlessWindow*> windows = ui.Backend().VisibleWindows();
  Rect all;
  for (HeadlessWindow* w : windows) all = all.Empty() ? ui.Backend().ScreenBounds(w) : all.Union(ui.Backend().ScreenBounds(w));
  all = all.Inflate(kMargin);
  Image screen(all.Width(), all.Height(), kHostBackground);
  Canvas canvas(screen);
  for (HeadlessWindow* w : windows) {
    const Rect r = ui.Backend().ScreenBounds(w);
    canvas.DrawBitmap(w->presented, r.left - all.left, r.top - all.top);
  }
  return screen;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

constexpr std::size_t kShotPresets = 45;

// Preset files, more than the browser's three columns hold, so that it shows its scroll
// bar, and one name too long for its column.
void MakePresets(TVSTPlugin& module) {
  std::vector<std::string> names = {"Bright Keys", "Dorian Bass", "Minor & Major", "Pentatonic Lead",
                                    "Whole Tone Pads", "A rather long preset name that is cut", "Blues"};
  for (int i = 1; names.size() < kShotPresets; ++i) names.push_back((i < 10 ? "Sketch 0" : "Sketch ") + std::to_string(i));
  for (const std::string& name : names) module.SavePresetFile(name, nullptr);
  module.Messages.Take();
}

// The default scale library with a group at its end, so that the scale menu has a submenu.
bool WriteScaleLibrary(const std::string& folder) {
  std::vector<std::string> lines = scales::DefaultScaleLines();
  for (const char* line : {">Jazz", "Bebop Dominant;0,2,4,5,7,9,10,11", "Altered;0,1,3,4,6,8,10", ">"})
    lines.push_back(line);
  std::string content;
  for (const auto& line : lines) content += line + "\r\n";
  return os::WriteFileAtomic(folder + os::PathSeparator + scales::kScaleFileName, content.data(), content.size());
}

// A library far taller than the screen, with names of every length up to thousands of
// characters, in its own data folder.
bool WriteLongScaleLibrary(const std::string& folder) {
  std::string content;
  for (int i = 0; i < 400; ++i) {
    std::string name = "Scale " + std::to_string(i + 1);
    if (i % 7 == 3) name += " from a collection of modes whose names run on and on";
    if (i == 5) {
      for (int k = 0; k < 200; ++k) name += " and a name thousands of characters long";
    }
    content += name + ";0,2,4,5,7,9,11\r\n";
  }
  return os::CreateFolders(folder) &&
         os::WriteFileAtomic(folder + os::PathSeparator + scales::kScaleFileName, content.data(), content.size());
}

void SetDataFolder(const std::string& folder) {
#ifdef _WIN32
  _putenv_s("MODARA_DATA_DIR", folder.c_str());
#else
  setenv("MODARA_DATA_DIR", folder.c_str(), 1);
#endif
}

bool Write(const Image& image, const std::string& path) {
  if (WritePng(image, path)) return true;
  std::fprintf(stderr, "modara-shots: cannot write %s\n", path.c_str());
  return false;
}

// Moves the mouse onto the item of the open menu's deepest level with this caption, which
// opens its submenu when it has one. False when no shown item has it.
bool HoverMenuItem(HeadlessSession& ui, const std::string& caption) {
  MenuWindow* menu = ui.OpenMenu();
  if (!menu) return false;
  for (const auto& item : menu->Level().Items()) {
    if (item->separator || item->caption != caption) continue;
    const Rect r = menu->ItemRect(item.get());
    if (r.Empty()) return false;
    ui.MouseMove(*menu, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return true;
  }
  return false;
}

// Clicks each caption in turn in the menu the control's click opens (a drop-down button).
bool ChooseFromDropDown(HeadlessSession& ui, Control& button, std::initializer_list<const char*> path) {
  ui.Click(button);
  for (const char* caption : path)
    if (!ui.ChooseMenuItem(caption)) return false;
  return ui.OpenMenu() == nullptr;
}

void CloseMenus(HeadlessSession& ui) {
  while (ui.OpenMenu()) ui.Key(Key::Escape);
  App::Get().FlushDeletes();
}

// Answers the open question with the button of that caption, as the user does.
bool Answer(HeadlessSession& ui, const std::string& caption) {
  Form* question = ui.TopModal();
  Control* button = question ? question->FindByCaption(caption) : nullptr;
  if (!button) return false;
  ui.Click(*button);
  return ui.TopModal() == nullptr;
}

// One block as a host sends it: the events through effProcessEvents, then the audio call.
void HostBlock(vst::AEffect* effect, int status, const std::vector<int>& notes, int velocity) {
  std::vector<vst::VstMidiEvent> midi(notes.size());
  // The pointer array runs past the two slots the struct declares: it is raw storage.
  std::vector<unsigned char> storage(offsetof(vst::VstEvents, events) + sizeof(vst::VstEvent*) * (notes.size() + 2));
  auto* list = reinterpret_cast<vst::VstEvents*>(storage.data());
  list->numEvents = static_cast<int32_t>(notes.size());
  auto** slots = reinterpret_cast<vst::VstEvent**>(storage.data() + offsetof(vst::VstEvents, events));
  for (size_t i = 0; i < notes.size(); ++i) {
    vst::VstMidiEvent& e = midi[i];
    e.type = vst::kVstMidiType;
    e.byteSize = sizeof(vst::VstMidiEvent);
    e.midiData[0] = static_cast<char>(status);
    e.midiData[1] = static_cast<char>(notes[i]);
    e.midiData[2] = static_cast<char>(velocity);
    slots[i] = reinterpret_cast<vst::VstEvent*>(&e);
  }
  effect->dispatcher(effect, vst::effProcessEvents, 0, 0, list, 0.0f);
  constexpr int kFrames = 64;
  std::vector<float> left(kFrames), right(kFrames);
  float* outputs[2] = {left.data(), right.data()};
  effect->processReplacing(effect, nullptr, outputs, kFrames);
}

void EditIdle(vst::AEffect* effect) { effect->dispatcher(effect, vst::effEditIdle, 0, 0, nullptr, 0.0f); }

// Renders one skin's shots; false when a step did not happen as a user would see it.
bool ShootSkin(int skin, const std::string& dir) {
  HeadlessSession ui;
  ui.Backend().SetScreenSize({1280, 900});
  ui.Backend().SetHostOrigin({40, 40});
  auto* module = new TVSTPlugin(PluginEditorLibrary());
  if (!module->Create()) return false;
  module->SetSkin(skin);
  MakePresets(*module);
  module->SetPresetName("Bright Keys");
  vst::AEffect* effect = module->Effect();
  if (effect->dispatcher(effect, vst::effEditOpen, 0, 0, ui.HostWindow(), 0.0f) != 1) {
    std::fprintf(stderr, "modara-shots: the editor did not open\n");
    return false;
  }
  auto* window = dynamic_cast<TEditorWindow*>(module->Editor());
  auto& form = static_cast<TfrmEditor&>(window->Form());
  const std::string suffix = "-" + Lower(StyleCaption(skin)) + ".png";
  bool ok = true;
  auto step = [&ok](bool done, const char* what) {
    if (!done) std::fprintf(stderr, "modara-shots: %s did not work\n", what);
    ok &= done;
  };

  step(ChooseFromDropDown(ui, *form.btnScale, {"Dorian"}), "choosing Dorian");
  step(ChooseFromDropDown(ui, *form.btnTonic, {"D"}), "choosing the tonic D");
  ui.Click(*form.btnApply);
  step(ui.TopModal() != nullptr, "the Apply question");
  ok &= Write(Screen(ui), dir + "/apply" + suffix);
  step(Answer(ui, "Yes"), "answering Yes");
  module->SetPresetName("Dorian Bass");
  ui.MouseMoveAt(kParked);
  ok &= Write(Screen(ui), dir + "/editor" + suffix);

  ui.Click(*form.btnMenu);
  step(HoverMenuItem(ui, "Skin"), "opening the Skin submenu");
  ok &= Write(Screen(ui), dir + "/menu" + suffix);
  CloseMenus(ui);

  ui.Click(*form.btnMenu);
  step(ui.ChooseMenuItem("Init"), "the Init command");
  ok &= Write(Screen(ui), dir + "/dialog" + suffix);
  step(Answer(ui, "No"), "answering No");

  ui.Click(*form.btnPresets);
  ok &= Write(Screen(ui), dir + "/browser" + suffix);
  if (Form* browser = ui.TopModal()) browser->Close(ModalResult::Cancel);
  App::Get().FlushDeletes();

  // A right-click low on the E key, where no black key covers it.
  const TGuiSingleKey& keyE = form.MidiKeys->Key(4);
  ui.RightClick(*form.MidiKeys, {(keyE.Left + keyE.Right) / 2, keyE.Bottom - 24});
  step(ui.OpenMenu() != nullptr, "the note popup");
  ok &= Write(Screen(ui), dir + "/note" + suffix);
  CloseMenus(ui);

  // A scale from the group, applied, then the menu again with the group open and the mouse
  // on the other scale of the group.
  step(ChooseFromDropDown(ui, *form.btnScale, {"Jazz", "Bebop Dominant"}), "choosing Bebop Dominant");
  ui.Click(*form.btnApply);
  step(Answer(ui, "Yes"), "applying Bebop Dominant");
  ui.Click(*form.btnScale);
  step(HoverMenuItem(ui, "Jazz") && HoverMenuItem(ui, "Altered"), "opening the Jazz group");
  ok &= Write(Screen(ui), dir + "/scales" + suffix);
  CloseMenus(ui);

  // The host plays C#, E and G; the next idle shows them.
  ui.MouseMoveAt(kParked);
  const std::vector<int> chord = {61, 64, 67};
  HostBlock(effect, 0x90, chord, 100);
  EditIdle(effect);
  ok &= Write(Screen(ui), dir + "/chord" + suffix);
  HostBlock(effect, 0x80, chord, 0);
  EditIdle(effect);

  effect->dispatcher(effect, vst::effEditClose, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
  return ok;
}

// The scale menu of a long library on a screen with a panel at its top: it fits the work
// area and scrolls; the mouse rests on an item after a notch of the wheel.
bool ShootLongScaleMenu(const std::string& dir, const std::string& data) {
  const std::string longData = dir + os::PathSeparator + "data-long";
  if (!WriteLongScaleLibrary(longData)) return false;
  SetDataFolder(longData);
  HeadlessSession ui;
  ui.Backend().SetScreenSize({1280, 900});
  ui.Backend().SetWorkArea({0, 28, 1280, 900});
  ui.Backend().SetHostOrigin({40, 120});
  auto* module = new TVSTPlugin(PluginEditorLibrary());
  bool ok = module->Create();
  vst::AEffect* effect = ok ? module->Effect() : nullptr;
  if (ok && effect->dispatcher(effect, vst::effEditOpen, 0, 0, ui.HostWindow(), 0.0f) != 1) ok = false;
  if (ok) {
    auto* window = dynamic_cast<TEditorWindow*>(module->Editor());
    auto& form = static_cast<TfrmEditor&>(window->Form());
    ui.Click(*form.btnScale);
    MenuWindow* menu = ui.OpenMenu();
    ok = menu != nullptr && menu->Scrolls();
    if (ok) {
      ui.Wheel(*menu, -120);
      const Rect r = menu->ItemRect(menu->Level().Item(7));
      ui.MouseMove(*menu, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      ok = Write(Screen(ui), dir + "/scales-long.png");
    } else {
      std::fprintf(stderr, "modara-shots: the long scale menu did not open scrolling\n");
    }
    CloseMenus(ui);
    effect->dispatcher(effect, vst::effEditClose, 0, 0, nullptr, 0.0f);
  }
  if (effect) effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
  SetDataFolder(data);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool withGuide = argc == 3 && std::string(argv[1]) == "--guide";
  if (argc != 2 && !withGuide) {
    std::fprintf(stderr, "usage: modara-shots [--guide] DIR\n");
    return 2;
  }
  const std::string dir = argv[argc - 1];
  if (!os::CreateFolders(dir)) {
    std::fprintf(stderr, "modara-shots: cannot create %s\n", dir.c_str());
    return 1;
  }
  // The plug-in's data folder: a fresh one inside DIR, never the user's.
  const std::string data = dir + os::PathSeparator + "data";
  os::CreateFolders(data);
  SetDataFolder(data);
  if (!WriteScaleLibrary(data)) {
    std::fprintf(stderr, "modara-shots: cannot write the scale library into %s\n", data.c_str());
    return 1;
  }
  // The menu only asks whether the guide is there; a stand-in serves.
  if (withGuide) {
    const std::string guide = data + os::PathSeparator + "Modara User Guide.pdf";
    if (!os::WriteFileAtomic(guide, "%PDF-", 5)) {
      std::fprintf(stderr, "modara-shots: cannot write %s\n", guide.c_str());
      return 1;
    }
  }

  bool ok = true;
  for (int skin = 0; skin < kStyleCount; ++skin) ok &= ShootSkin(skin, dir);
  ok &= ShootLongScaleMenu(dir, data);
  return ok ? 0 : 1;
}
