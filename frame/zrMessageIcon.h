// The icon of a message dialog, drawn in code: one per kind of message.
#pragma once

#include "frame/zrMessageDlg.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Control.h"

constexpr int kMessageIconSize = 32;

// Draws the icon of `kind` with its top-left corner at (x, y); nothing for a custom kind.
void DrawMessageIcon(gui::Canvas& canvas, TMsgDlgType kind, int x, int y);

class TzrMessageIcon : public gui::Control {
 public:
  TzrMessageIcon(gui::Control* parent, TMsgDlgType kind);
  TMsgDlgType Kind() const { return kind_; }
  void Paint(gui::Canvas& canvas) override;

 private:
  TMsgDlgType kind_;
};
