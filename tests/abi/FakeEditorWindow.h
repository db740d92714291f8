// The fake plug-in's editor window: a child of the host's window, painted in two plain
// colours with a square "menu button" whose left click drops down (or takes away) a popup
// window, so that host tests can see it, resize it and click it like a real editor's.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vst/VstAbi.h"

namespace fake {

// Requests a test makes of the plug-in through effVendorSpecific (the index); sizes go in
// the value as width << 16 | height.
constexpr int32_t kSetSize = vst::FourCC('s', 'i', 'z', 'e');      // a new rect; window follows
constexpr int32_t kAskForSize = vst::FourCC('a', 's', 'k', ' ');   // audioMasterSizeWindow only
constexpr int32_t kRectOnlyWhenOpen = vst::FourCC('l', 'a', 't', 'e');  // value 1: no rect yet
constexpr int32_t kIdleCount = vst::FourCC('i', 'd', 'l', 'e');
constexpr int32_t kParentSizeAtOpen = vst::FourCC('p', 'a', 'r', 'n');

// The editor's size until a test sets another.
constexpr int kEditorWidth = 320, kEditorHeight = 200;

// Where things are and what colour they are (0xRRGGBB), for the tests to look for.
constexpr unsigned kBackground = 0x1D3557;
constexpr unsigned kButtonColor = 0xF4A261;  // painted only once the editor has been idled
constexpr unsigned kPopupColor = 0xE9C46A;
constexpr int kButtonLeft = 6, kButtonTop = 8, kButtonSize = 26;
constexpr int kPopupWidth = 120, kPopupHeight = 60;  // its top-left under the button's

class EditorWindow {
 public:
  // Null when the parent is null or there is no window system.
  static std::unique_ptr<EditorWindow> Open(void* parent, int width, int height);
  virtual ~EditorWindow() = default;

  // The host's idle: handles the window's queued events and paints the button the first time.
  virtual void Idle() = 0;
  virtual void Resize(int width, int height) = 0;
  // The client size of the parent window at the moment the editor opened.
  virtual int ParentWidthAtOpen() const = 0;
  virtual int ParentHeightAtOpen() const = 0;
};

}  // namespace fake
