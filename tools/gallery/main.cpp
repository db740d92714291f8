// modara-gallery: every control of the toolkit in one window, in a chosen skin.
//
//   modara-gallery [--skin 0..4|none]                 a real window until it is closed
//   modara-gallery [--skin S] --png FILE              rendered without any display
//   modara-gallery --png-all DIR                      one PNG per skin (gallery-carbon.png, ...)
//   modara-gallery [--skin S] --seconds N [--screenshot FILE]
//                                                     a real window for N seconds, optionally
//                                                     read back from the screen at the end
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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

// The gallery with its showcase menu open, as one picture: the menu's window is drawn
// where it would appear over the form.
Image RenderWithMenu(HeadlessSession& ui, gallery::GalleryForm& form) {
  if (PopupMenu* menu = form.ShowcaseMenu()) {
    Control* anchor = form.ShowcaseAnchor();
    ui.Click(*anchor);
    // Open the first submenu too, to show nesting and check marks.
    if (MenuWindow* window = ui.OpenMenu()) {
      for (const auto& item : window->Level().Items()) {
        if (!item->IsSubmenu() || !item->visible) continue;
        const Rect r = window->ItemRect(item.get());
        ui.MouseMove(*window, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        ui.Advance(1000);
        break;
      }
    }
    (void)menu;
  }
  Image image = form.Render();
  Canvas canvas(image);
  const Point origin = form.ScreenOrigin();
  for (Form* popup : App::Get().OpenPopups()) {
    const Point at = popup->ScreenOrigin();
    canvas.DrawBitmap(popup->Render(), at.x - origin.x, at.y - origin.y);
  }
  return image;
}

bool WriteGalleryPng(int skin, const std::string& path) {
  HeadlessSession ui;
  SetActiveStyle(skin);
  auto form = std::make_unique<gallery::GalleryForm>(gallery::AllSections());
  form->SetHostParent(ui.HostWindow());
  form->Show();
  ui.Pump();
  const Image image = RenderWithMenu(ui, *form);
  form.reset();
  if (!WritePng(image, path)) {
    std::fprintf(stderr, "modara-gallery: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

std::string SkinFileName(int skin) {
  if (skin < 0 || skin >= kStyleCount) return "gallery-none.png";
  std::string name = StyleName(skin);
  name = name.substr(0, name.find(' '));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return "gallery-" + name + ".png";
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
  if (!pngAll.empty()) {
    bool ok = true;
    for (int s = 0; s < kStyleCount; ++s) ok = WriteGalleryPng(s, pngAll + "/" + SkinFileName(s)) && ok;
    ok = WriteGalleryPng(kNoStyle, pngAll + "/" + SkinFileName(kNoStyle)) && ok;
    return ok ? 0 : 1;
  }
  if (!screenshot.empty() && seconds == 0) seconds = 2;
  return RunWindow(skin, seconds, screenshot);
}
