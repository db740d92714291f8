// modara-shots: renders the plug-in's editor window to PNGs without any display, in every
// skin, as a host would show it: alone, with the main menu open (and its Skin submenu),
// with a question open and with the preset browser open.
//
//   modara-shots DIR        writes DIR/editor-<skin>.png, menu-<skin>.png, dialog-<skin>.png,
//                           browser-<skin>.png (DIR is created when missing)
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/zrPlugin.h"
#include "editor/zrEditor.h"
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

// A few preset files, so that the browser has something to show.
void MakePresets(const std::string& folder, TVSTPlugin& module) {
  for (const char* name : {"Bright Keys", "Dorian Bass", "Minor & Major", "Pentatonic Lead", "Whole Tone Pads",
                           "A rather long preset name that is cut", "Blues"}) {
    module.SavePresetFile(name, nullptr);
  }
  module.Messages.Take();
}

bool Write(const Image& image, const std::string& path) {
  if (WritePng(image, path)) return true;
  std::fprintf(stderr, "modara-shots: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: modara-shots DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (!os::CreateFolders(dir)) {
    std::fprintf(stderr, "modara-shots: cannot create %s\n", dir.c_str());
    return 1;
  }
  // The plug-in's data folder: a fresh one inside DIR, never the user's.
  const std::string data = dir + os::PathSeparator + "data";
  os::CreateFolders(data);
#ifdef _WIN32
  _putenv_s("MODARA_DATA_DIR", data.c_str());
#else
  setenv("MODARA_DATA_DIR", data.c_str(), 1);
#endif

  bool ok = true;
  for (int skin = 0; skin < kStyleCount; ++skin) {
    HeadlessSession ui;
    ui.Backend().SetScreenSize({1280, 900});
    ui.Backend().SetHostOrigin({40, 40});
    auto* module = new TVSTPlugin(PluginEditorLibrary());
    if (!module->Create()) return 1;
    module->SetSkin(skin);
    MakePresets(module->PresetFolder, *module);
    module->SetPresetName("Bright Keys");
    vst::AEffect* effect = module->Effect();
    if (effect->dispatcher(effect, vst::effEditOpen, 0, 0, ui.HostWindow(), 0.0f) != 1) {
      std::fprintf(stderr, "modara-shots: the editor did not open\n");
      return 1;
    }
    auto* window = dynamic_cast<TEditorWindow*>(module->Editor());
    auto& form = static_cast<TfrmEditor&>(window->Form());
    const std::string suffix = "-" + Lower(StyleCaption(skin)) + ".png";
    form.ShowInfo("C3 > D3   E3 > F#3");
    ok &= Write(Screen(ui), dir + "/editor" + suffix);

    ui.Click(*form.btnMenu);
    if (MenuWindow* menu = ui.OpenMenu()) {
      // Hover "Skin" so that its submenu opens as a user would see it.
      for (const auto& item : menu->Level().Items()) {
        if (item->caption != "Skin") continue;
        const Rect r = menu->ItemRect(item.get());
        ui.MouseMove(*menu, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        ui.Advance(600);
      }
    }
    ok &= Write(Screen(ui), dir + "/menu" + suffix);
    ui.Key(Key::Escape);
    ui.Key(Key::Escape);
    App::Get().FlushDeletes();

    ui.Click(*form.btnMenu);
    ui.ChooseMenuItem("Init");
    ok &= Write(Screen(ui), dir + "/dialog" + suffix);
    if (Form* question = ui.TopModal()) question->Close(ModalResult::No);

    ui.Click(*form.btnPresets);
    ok &= Write(Screen(ui), dir + "/browser" + suffix);
    if (Form* browser = ui.TopModal()) browser->Close(ModalResult::Cancel);

    effect->dispatcher(effect, vst::effEditClose, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
  }
  return ok ? 0 : 1;
}
