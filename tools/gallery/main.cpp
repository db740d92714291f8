// modara-gallery: every control of the toolkit in one window, in a chosen skin.
//
//   modara-gallery [--skin 0..4|none]                 a real window until it is closed
//   modara-gallery [--skin S] --png FILE              rendered without any display
//   modara-gallery --png-all DIR                      one PNG per skin (gallery-carbon.png, ...)
//                                                     in DIR (created with its parents),
//                                                     and per further menu and dialog and skin
//                                                     (menu-main-carbon.png, dialog-warning-carbon.png, ...)
//   modara-gallery [--skin S] --seconds N [--screenshot FILE]
//                                                     a real window for N seconds, optionally
//                                                     read back from the screen at the end
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/App.h"
#include "platform/gui/HostWindow.h"
#include "platform/gui/MenuWindow.h"
#include "platform/gui/NativeBackend.h"
#include "platform/gui/Style.h"
#include "platform/gui/headless/HeadlessSession.h"
#include "tools/gallery/GalleryForm.h"
#include "tools/gallery/Sections.h"

namespace {

using namespace gui;

int Usage() {
  std::fprintf(stderr,
               "usage: modara-gallery [--skin 0..4|none] [--png FILE | --png-all DIR | "
               "--seconds N [--screenshot FILE]]\n");
  return 2;
}

// A window's picture and its screen place.
struct Layer {
  Image image;
  Point at;
};

// The form with windows drawn over it at their places. The picture grows, on the skin's
// window colour, to take in windows that reach past the form.
Image Compose(Form& form, const std::vector<Layer>& layers) {
  const Point origin = form.ScreenOrigin();
  Rect all = Rect::XYWH(0, 0, form.Width(), form.Height());
  for (const Layer& l : layers)
    all = all.Union(Rect::XYWH(l.at.x - origin.x, l.at.y - origin.y, l.image.Width(), l.image.Height()));
  Image image(all.right - all.left, all.bottom - all.top, GetStyleColor(scWindow));
  Canvas canvas(image);
  canvas.DrawBitmap(form.Render(), -all.left, -all.top);
  for (const Layer& l : layers) canvas.DrawBitmap(l.image, l.at.x - origin.x - all.left, l.at.y - origin.y - all.top);
  return image;
}

// The gallery with a menu open, as one picture: the menu's windows are drawn where they
// would appear over the form. `submenu` names the submenu to open as well (the first
// enabled one when empty), to show nesting and check marks.
Image RenderWithMenu(HeadlessSession& ui, Form& form, Control* anchor, const std::string& submenu = "") {
  if (anchor) {
    ui.Click(*anchor);
    if (MenuWindow* window = ui.OpenMenu()) {
      for (const auto& item : window->Level().Items()) {
        if (!item->IsSubmenu() || !item->Selectable()) continue;
        if (!submenu.empty() && item->caption != submenu) continue;
        const Rect r = window->ItemRect(item.get());
        ui.MouseMove(*window, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        ui.Advance(1000);
        break;
      }
    }
  }
  std::vector<Layer> layers;
  for (Form* popup : App::Get().OpenPopups()) layers.push_back({popup->Render(), popup->ScreenOrigin()});
  return Compose(form, layers);
}

// Headless dialogs have no window frame: a plain title bar with the caption stands in for
// the one the window system draws, so that the picture shows what the user reads there.
constexpr int kTitleBarHeight = 24;
constexpr Color kFrameColor = Hex(0x707070);
constexpr Color kTitleBarColor = Hex(0xFFFFFF);

// The dialog inside a stand-in frame, whose top-left is one pixel left of and a title bar
// above the dialog's client area.
Image FramedDialog(Form& dialog) {
  Image image(dialog.Width() + 2, dialog.Height() + kTitleBarHeight + 2, kTitleBarColor);
  Canvas canvas(image);
  canvas.FrameRect(Rect::XYWH(0, 0, image.Width(), image.Height()), kFrameColor);
  const Rect title = Rect::XYWH(9, 1, dialog.Width() - 16, kTitleBarHeight);
  canvas.PushClip(title);
  canvas.DrawTextInRect(Font{"Segoe UI", 12, false}, kBlack, title, dialog.Caption(), HAlign::Left, VAlign::Center);
  canvas.PopClip();
  canvas.DrawBitmap(dialog.Render(), 1, kTitleBarHeight + 1);
  return image;
}

std::unique_ptr<gallery::GalleryForm> ShowGallery(HeadlessSession& ui, int skin) {
  SetActiveStyle(skin);
  auto form = std::make_unique<gallery::GalleryForm>(gallery::AllSections());
  form->SetHostParent(ui.HostWindow());
  form->Show();
  ui.Pump();
  return form;
}

bool Write(const Image& image, const std::string& path) {
  if (!WritePng(image, path)) {
    std::fprintf(stderr, "modara-gallery: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

// The gallery with one dialog open over it.
bool WriteDialogPng(int skin, const gallery::DialogDemo& demo, const std::string& path) {
  HeadlessSession ui;
  auto form = ShowGallery(ui, skin);
  demo.open(*form);
  ui.Pump();
  Form* dialog = ui.TopModal();
  if (!dialog) {
    std::fprintf(stderr, "modara-gallery: the %s dialog did not open\n", demo.name.c_str());
    return false;
  }
  const Point at = dialog->ScreenOrigin();
  const Image image = Compose(*form, {{FramedDialog(*dialog), {at.x - 1, at.y - kTitleBarHeight - 1}}});
  form.reset();  // closes the dialog without an answer
  App::Get().FlushDeletes();
  return Write(image, path);
}

bool WriteGalleryPng(int skin, const std::string& path) {
  HeadlessSession ui;
  auto form = ShowGallery(ui, skin);
  const Image image = RenderWithMenu(ui, *form, form->ShowcaseAnchor());
  form.reset();
  return Write(image, path);
}

// One picture per further menu of the gallery: menu-<name>-<suffix>.png.
bool WriteMenuPngs(int skin, const std::string& dir, const std::string& suffix) {
  HeadlessSession ui;
  auto form = ShowGallery(ui, skin);
  bool ok = true;
  for (const gallery::GalleryForm::MenuShot& shot : form->MenuShots()) {
    const Image image = RenderWithMenu(ui, *form, shot.anchor, shot.submenu);
    NotifyOutsideClick();
    ui.Pump();
    ok = Write(image, dir + "/menu-" + shot.name + "-" + suffix + ".png") && ok;
  }
  form.reset();
  App::Get().FlushDeletes();
  return ok;
}

// "carbon", "amakrits", ...; "none" for the plain look.
std::string SkinSuffix(int skin) {
  if (skin < 0 || skin >= kStyleCount) return "none";
  std::string name = StyleName(skin);
  name = name.substr(0, name.find(' '));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

bool WriteAllPngs(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(dir), error);  // as fopen reads the name
  if (error) {
    std::fprintf(stderr, "modara-gallery: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
    return false;
  }
  bool ok = true;
  const std::vector<gallery::DialogDemo> dialogs = gallery::DialogDemos();
  for (int s = 0; s <= kStyleCount; ++s) {
    const int skin = s < kStyleCount ? s : kNoStyle;
    const std::string suffix = SkinSuffix(skin);
    ok = WriteGalleryPng(skin, dir + "/gallery-" + suffix + ".png") && ok;
    ok = WriteMenuPngs(skin, dir, suffix) && ok;
    for (const gallery::DialogDemo& demo : dialogs)
      ok = WriteDialogPng(skin, demo, dir + "/dialog-" + demo.name + "-" + suffix + ".png") && ok;
  }
  return ok;
}

int RunWindow(int skin, int seconds, const std::string& screenshot) {
  std::unique_ptr<Backend> backend = CreateNativeBackend();
  SetBackend(backend.get());
  SetActiveStyle(skin);
  auto form = std::make_unique<gallery::GalleryForm>(gallery::AllSections());
  std::unique_ptr<HostWindow> host = HostWindow::Create("Modara gallery", form->Width(), form->Height());
  if (!host) {
    std::fprintf(stderr, "modara-gallery: cannot open a window (is DISPLAY set?)\n");
    SetBackend(nullptr);
    return 1;
  }
  form->SetHostParent(host->Handle());
  form->Show();
  if (!form->Native()) {
    std::fprintf(stderr, "modara-gallery: the window system refused the gallery's window\n");
    form.reset();
    SetBackend(nullptr);
    return 1;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!host->CloseRequested() && (seconds <= 0 || std::chrono::steady_clock::now() < end)) {
    host->ProcessEvents();
    Pump();
    WaitForNativeEvents(*backend, 30);
  }
  int status = 0;
  if (!screenshot.empty()) {
    const Image shot = host->Capture(form->Native());
    if (shot.Empty() || !WritePng(shot, screenshot)) {
      std::fprintf(stderr, "modara-gallery: cannot capture the window to %s\n", screenshot.c_str());
      status = 1;
    } else {
      std::printf("%s\n", screenshot.c_str());
    }
  }
  form.reset();
  App::Get().FlushDeletes();
  SetBackend(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  int skin = 0;
  std::string png, pngAll, screenshot;
  int seconds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--skin" && hasValue) {
      const std::string v = argv[++i];
      if (v == "none") {
        skin = kNoStyle;
      } else if (v.size() == 1 && v[0] >= '0' && v[0] < char('0' + kStyleCount)) {
        skin = v[0] - '0';
      } else {
        return Usage();
      }
    } else if (arg == "--png" && hasValue) {
      png = argv[++i];
    } else if (arg == "--png-all" && hasValue) {
      pngAll = argv[++i];
    } else if (arg == "--seconds" && hasValue) {
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      if (!end || *end || v < 1 || v > 86400) return Usage();
      seconds = int(v);
    } else if (arg == "--screenshot" && hasValue) {
      screenshot = argv[++i];
    } else {
      return Usage();
    }
  }
  if (!png.empty()) return WriteGalleryPng(skin, png) ? 0 : 1;
  if (!pngAll.empty()) return WriteAllPngs(pngAll) ? 0 : 1;
  if (!screenshot.empty() && seconds == 0) seconds = 2;
  return RunWindow(skin, seconds, screenshot);
}
