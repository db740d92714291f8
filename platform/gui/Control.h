// The control tree: geometry, painting, input, focus and the events a form binds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Canvas.h"
#include "platform/gui/Colors.h"
#include "platform/gui/Font.h"
#include "platform/gui/Geometry.h"
#include "platform/gui/Input.h"

namespace gui {

class Form;
class PopupMenu;

enum class Align { None, Top, Client };

struct Margins {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Liveness of an object across a call that may delete it.
using LifeToken = std::weak_ptr<void>;

class Control {
 public:
  // A control with a parent is owned by it and freed with it.
  explicit Control(Control* parent = nullptr);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Tree.
  Control* Parent() const { return parent_; }
  void SetParent(Control* parent);
  const std::vector<Control*>& Children() const { return children_; }
  Form* GetForm();
  Control* FindByName(const std::string& name);
  Control* FindByCaption(const std::string& caption);
  void BringToFront();

  // Geometry, relative to the parent.
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  Rect BoundsRect() const { return bounds_; }
  Rect ClientRect() const { return {0, 0, Width(), Height()}; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
  Align GetAlign() const { return align_; }
  void SetAlign(Align a);
  const Margins& GetMargins() const { return margins_; }
  void SetMargins(const Margins& m);
  // Position in the form's client area, and on the screen.
  Point FormPos() const;
  Point ClientToScreen(Point local) const;
  Point ScreenToClient(Point screen) const;

  // State.
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Showing() const;  // visible with all its parents
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool EnabledInTree() const;
  int Tag() const { return tag_; }
  void SetTag(int t) { tag_ = t; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& f);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& h) { hint_ = h; }
  // Background colour; kTransparent lets the parent show through (the default).
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  // The nearest opaque background colour of this control or its parents.
  Color BackgroundColor() const;
  PopupMenu* GetPopupMenu() const { return popupMenu_; }
  void SetPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool t) { tabStop_ = t; }

  // Painting: marks the area (in this control's coordinates) for the next pump.
  void Invalidate();
  void Invalidate(const Rect& area);
  // Paints this control and its children into the canvas (origin at this control).
  void PaintTree(Canvas& canvas);

  // Focus and capture.
  virtual bool CanFocus() const { return false; }
  bool Focused() const;
  void SetFocus();
  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const;

  // The deepest showing child under a point of this control, or this control.
  Control* ControlAt(Point local);
  virtual bool HitTest(Point local) const { return ClientRect().Contains(local); }

  LifeToken Life() const { return life_; }

  // Input as the form delivers it (after the form's own routing); these fire the events.
  void DispatchMouseDown(MouseButton b, ShiftState s, Point p);
  void DispatchMouseMove(ShiftState s, Point p);
  void DispatchMouseUp(MouseButton b, ShiftState s, Point p, bool inside);
  void DispatchDblClick(MouseButton b, ShiftState s, Point p);
  // Called by the form when all designed properties are set.
  void NotifyLoaded();

  std::function<void(Control&)> OnClick;
  std::function<void(Control&)> OnDblClick;
  std::function<void(Control&, MouseButton, ShiftState, int x, int y)> OnMouseDown;
  std::function<void(Control&, ShiftState, int x, int y)> OnMouseMove;
  std::function<void(Control&, MouseButton, ShiftState, int x, int y)> OnMouseUp;
  std::function<void(Control&, ShiftState, int delta, Point, bool& handled)> OnMouseWheel;
  // Right button up; set handled to keep the popup menu from showing.
  std::function<void(Control&, Point local, bool& handled)> OnContextPopup;
  std::function<void(Control&)> OnChange;
  std::function<void(Control&, Canvas&)> OnPaint;
  std::function<void(Control&)> OnResize;
  std::function<void(Control&)> OnEnter;
  std::function<void(Control&)> OnExit;

  // Steps a derived control overrides.
  virtual void Paint(Canvas& canvas);
  virtual void MouseDown(MouseButton button, ShiftState shift, int x, int y);
  virtual void MouseMove(ShiftState shift, int x, int y);
  virtual void MouseUp(MouseButton button, ShiftState shift, int x, int y);
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void DblClick();
  // Returns true when the wheel was used.
  virtual bool MouseWheel(ShiftState shift, int delta, Point local);
  virtual void KeyDown(Key& key, ShiftState shift) {}
  virtual void KeyPress(char32_t& ch) {}
  virtual void KeyUp(Key& key, ShiftState shift) {}
  // Whether the control handles this key itself instead of the form (Enter, Escape, arrows).
  virtual bool WantsKey(Key key, ShiftState shift) const { return false; }
  virtual void Enter();
  virtual void Exit();
  virtual void Resize();
  virtual void Loaded() {}
  virtual void Click();
  // Right-click: runs OnContextPopup, then shows the popup menu.
  virtual void ContextPopup(Point local);

 protected:
  void Realign();
  virtual void BoundsChanged(const Rect& old) {}
  // Caption or font changed.
  virtual void TextChanged() {}
  // Makes every LifeToken of this control expire (a form does it first thing when freed).
  void ExpireLife() { life_.reset(); }

 private:
  friend class Form;
  void RemoveChild(Control* child);
  void Detach();

  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  Rect bounds_;
  Align align_ = Align::None;
  Margins margins_;
  bool visible_ = true;
  bool enabled_ = true;
  bool tabStop_ = true;
  bool leftDownInside_ = false;
  bool realigning_ = false;
  int tag_ = 0;
  std::string name_;
  std::string caption_;
  std::string hint_;
  Font font_;
  Color color_ = kTransparent;
  PopupMenu* popupMenu_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace gui
