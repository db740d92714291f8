/*
 * Drives forms through a HeadlessSession, with its virtual clock, its injected window-system
 * events and its rendered and presented images. Editor is a form parented to the session's host
 * window, with one Apply button that counts its clicks. Question is a dialog owned by another
 * form, with Yes as the default button and No as the cancel button, each carrying its modal
 * result. The tests show a Question modally over an Editor and check how results, input blocking,
 * owner closing, mouse capture, timers, the dispatch lock, painted areas and presented pixels
 * behave. Each test gets a fresh session and a temporary data directory from the FormTest fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/Form.h"
#include "platform/gui/PanelBase.h"
#include "platform/gui/Timer.h"
#include "platform/gui/headless/HeadlessBackend.h"
#include "platform/gui/headless/HeadlessSession.h"
#include "support/TempDataDir.h"

namespace gui {
namespace {

struct Editor : Form {
  explicit Editor(void* host) : Form(FormKind::Editor) {
    SetHostParent(host);
    SetBounds(0, 0, 300, 200);
    btnApply = new Button(this);
    btnApply->SetBounds(10, 10, 80, 26);
    btnApply->SetCaption("Apply");
    // The count lets tests tell whether input reached the owner while a question was open.
    btnApply->OnClick = [this](Control&) { ++applyClicks; };
  }
  Button* btnApply;
  int applyClicks = 0;
};

struct Question : Form {
  explicit Question(Form* owner) : Form(FormKind::Dialog, owner) {
    SetBounds(0, 0, 200, 100);
    btnYes = new Button(this);
    btnYes->SetBounds(10, 60, 80, 26);
    btnYes->SetCaption("Yes");
    btnYes->SetModalResult(ModalResult::Yes);
    // Enter answers Yes through this default button, as the Enter test shows.
    btnYes->SetDefault(true);
    btnNo = new Button(this);
    btnNo->SetBounds(100, 60, 80, 26);
    btnNo->SetCaption("No");
    btnNo->SetModalResult(ModalResult::No);
    // Escape answers No through this cancel button, as the first test shows.
    btnNo->SetCancel(true);
  }
  Button* btnYes;
  Button* btnNo;
};

class FormTest : public ::testing::Test {
 protected:
  // Gives WritePng in the panel test a directory to write into.
  testing_support::TempDataDir data;
  HeadlessSession ui;
};

TEST_F(FormTest, ShowModalReturnsAtOnceAndDeliversTheResultAfterClosing) {
  Editor editor(ui.HostWindow());
  editor.Show();
  std::optional<ModalResult> result;
  bool closedBeforeDone = false;
  auto* q = new Question(&editor);
  // q is made with new and not deleted by the test, so its lifetime rests on SetFreeOnClose.
  q->SetFreeOnClose(true);
  q->CenterOver(&editor);
  q->ShowModal([&](ModalResult r) {
    result = r;
    // Records whether the question had already stopped showing when its result arrived.
    closedBeforeDone = !q->IsShowing();
  });
  // ShowModal does not block: no answer exists yet when it returns.
  EXPECT_FALSE(result.has_value());
  ASSERT_EQ(ui.TopModal(), q);

  // The owner takes no input while the question is open.
  ui.Click(*editor.btnApply);
  EXPECT_EQ(editor.applyClicks, 0);
  // Escape picks the cancel button, so the result is No.
  ui.Key(Key::Escape);
  EXPECT_EQ(result, ModalResult::No);
  EXPECT_TRUE(closedBeforeDone);
  EXPECT_EQ(ui.TopModal(), nullptr);

  // Once the question is gone, the same click reaches the owner again.
  ui.Click(*editor.btnApply);
  EXPECT_EQ(editor.applyClicks, 1);
}

TEST_F(FormTest, ButtonUnderTheMouseIsNoLongerHotOnceTheMouseWentToAModalQuestion) {
  Editor editor(ui.HostWindow());
  editor.Show();
  const Point face{editor.btnApply->Left() + 4, editor.btnApply->Top() + 4};
  // The face colour 4 pixels inside the button, read before the mouse arrives.
  const Color normal = ui.Render(editor).At(face.x, face.y);
  ui.MouseMove(*editor.btnApply, {40, 13});
  ASSERT_NE(ui.Render(editor).At(face.x, face.y), normal) << "the button shows no hover";

  // The question opens away from the button; answering it takes the mouse off the editor.
  auto* q = new Question(&editor);
  q->SetFreeOnClose(true);
  // Placing the question far from the button means clicking Yes takes the mouse off the editor
  // without any move over it; the hover must still clear.
  q->SetBounds(500, 500, 200, 100);
  q->ShowModal([](ModalResult) {});
  ui.Click(*q->btnYes);
  ASSERT_EQ(ui.TopModal(), nullptr);
  EXPECT_EQ(ui.Render(editor).At(face.x, face.y), normal);
}

TEST_F(FormTest, EnterPressesTheDefaultButtonAndClicksAnswerLikeAPerson) {
  Editor editor(ui.HostWindow());
  editor.Show();
  std::vector<ModalResult> results;
  for (int round = 0; round < 2; ++round) {
    auto* q = new Question(&editor);
    q->SetFreeOnClose(true);
    q->ShowModal([&](ModalResult r) { results.push_back(r); });
    // The first round answers by Enter (the default, Yes); the second clicks No, found by caption
    // on whichever form is now the top modal.
    if (round == 0) ui.Key(Key::Enter);
    else ui.Click(*ui.TopModal()->FindByCaption("No"));
  }
  EXPECT_EQ(results, (std::vector<ModalResult>{ModalResult::Yes, ModalResult::No}));
}

TEST_F(FormTest, ClosingOrFreeingTheOwnerClosesTheModalWithoutDone) {
  // One pass closes the owner and deletes it afterwards, the other deletes it outright; either way
  // the question must close without calling done.
  for (bool free : {false, true}) {
    auto* editor = new Editor(ui.HostWindow());
    editor->Show();
    bool doneRan = false;
    auto* q = new Question(editor);
    q->SetFreeOnClose(true);
    q->ShowModal([&](ModalResult) { doneRan = true; });
    if (free) delete editor;
    else editor->Close();
    // Lets any pending work from closing run before the checks.
    ui.Pump();
    EXPECT_FALSE(doneRan);
    EXPECT_EQ(ui.TopModal(), nullptr);
    // In the free pass the editor is already gone.
    if (!free) delete editor;
  }
}

TEST_F(FormTest, HandlerMayDeleteItsOwnForm) {
  auto* editor = new Editor(ui.HostWindow());
  editor->Show();
  bool deleted = false;
  editor->btnApply->OnClick = [&](Control&) {
    // The handler deletes the very form that is dispatching its click; the Pump after it runs
    // pending work with the form gone.
    delete editor;
    deleted = true;
  };
  ui.Click(*editor->btnApply);
  EXPECT_TRUE(deleted);
  ui.Pump();
}

TEST_F(FormTest, OwnerClickClosesABrowserStyleModalAndStillReachesTheOwner) {
  Editor editor(ui.HostWindow());
  editor.Show();
  std::optional<ModalResult> result;
  auto* q = new Question(&editor);
  q->SetFreeOnClose(true);
  // With this set, a click on the owner cancels the question and is still delivered, so Apply
  // counts one click.
  q->SetCloseOnOwnerClick(true);
  q->SetBounds(500, 500, 200, 100);
  q->ShowModal([&](ModalResult r) { result = r; });
  ui.Click(*editor.btnApply);
  EXPECT_EQ(result, ModalResult::Cancel);
  EXPECT_EQ(editor.applyClicks, 1);
}

struct Dragger : Control {
  using Control::Control;
  std::vector<Point> moves;
  std::optional<Point> up;
  // Points arrive in the dragger's own coordinates.
  void MouseMove(ShiftState, int x, int y) override { moves.push_back({x, y}); }
  void MouseUp(MouseButton, ShiftState, int x, int y) override { up = Point{x, y}; }
};

TEST_F(FormTest, ControlThatTookTheButtonDownGetsMovesAndUpOutsideIt) {
  Editor editor(ui.HostWindow());
  auto* drag = new Dragger(&editor);
  drag->SetBounds(100, 100, 20, 20);
  editor.Show();
  ui.MouseDown(*drag, {5, 5});
  ui.MouseMove(*editor.btnApply, {1, 1});
  ui.MouseUp(*editor.btnApply, {1, 1});
  ASSERT_FALSE(drag->moves.empty());
  EXPECT_LT(drag->moves.back().x, 0);  // outside the dragger, in its coordinates
  ASSERT_TRUE(drag->up.has_value());
  // Apply sits at (10, 10), so (1, 1) on it is (11, 11) in the editor, and the dragger at (100,
  // 100) sees (11 - 100, 11 - 100) = (-89, -89).
  EXPECT_EQ(*drag->up, (Point{10 - 100 + 1, 10 - 100 + 1}));
  // The release over Apply does not click it, because the press belonged to the dragger.
  EXPECT_EQ(editor.applyClicks, 0);
}

// The window system took the mouse away while the button was down: the control that held it
// gets the release where the mouse was last seen, as if the button had come up, and nothing
// else of the press is left: no click, no moves, no second release.
TEST_F(FormTest, ALostCaptureEndsThePressAsAReleaseWithoutAClick) {
  Editor editor(ui.HostWindow());
  auto* drag = new Dragger(&editor);
  drag->SetBounds(100, 100, 20, 20);
  editor.Show();
  ui.MouseDown(*drag, {5, 5});
  ui.MouseMove(*drag, {7, 6});
  ASSERT_EQ(editor.CaptureControl(), drag);
  // Snapshot, so any move delivered after the loss would show.
  const size_t moves = drag->moves.size();
  ui.Backend().InjectCaptureLoss();
  ASSERT_TRUE(drag->up.has_value());
  // The release comes at the last move, (7, 6), not at the press point (5, 5).
  EXPECT_EQ(*drag->up, (Point{7, 6}));
  EXPECT_EQ(editor.CaptureControl(), nullptr);
  drag->up.reset();
  ui.MouseMove(*editor.btnApply, {1, 1});
  ui.MouseUp(*editor.btnApply, {1, 1});
  EXPECT_EQ(drag->moves.size(), moves);
  EXPECT_FALSE(drag->up.has_value());
  ui.Backend().InjectCaptureLoss();  // nothing is held now: nothing happens
  EXPECT_FALSE(drag->up.has_value());

  // A button whose press lost the capture is not clicked by the release that follows.
  ui.MouseDown(*editor.btnApply, {5, 5});
  // Capture is lost between this press and its release.
  ui.Backend().InjectCaptureLoss();
  ui.MouseUp(*editor.btnApply, {5, 5});
  EXPECT_EQ(editor.applyClicks, 0);
  ui.Click(*editor.btnApply);
  EXPECT_EQ(editor.applyClicks, 1);
}

TEST_F(FormTest, TimersFireOnTheVirtualClockAndDieWithTheirForm) {
  auto* editor = new Editor(ui.HostWindow());
  editor->Show();
  std::vector<std::uint64_t> fired;
  auto* t = new Timer(editor);
  t->SetInterval(50);
  t->OnTimer = [&](Timer&) { fired.push_back(ui.Now()); };
  // The timer starts at clock 0; advancing to 169 fires it at 50, 100 and 150, the values Now()
  // reports in the handler.
  ui.Advance(49);
  EXPECT_TRUE(fired.empty());
  ui.Advance(120);
  EXPECT_EQ(fired, (std::vector<std::uint64_t>{50, 100, 150}));
  t->SetEnabled(false);
  ui.Advance(100);
  EXPECT_EQ(fired.size(), 3u);
  // Enabled again just before its owner is deleted; the timer dies with the editor, so 1000 more
  // ms add nothing.
  t->SetEnabled(true);
  delete editor;
  ui.Advance(1000);
  EXPECT_EQ(fired.size(), 3u);
}

// Whether another thread could take the lock now: the holder is the thread asking.
bool HeldHere(std::recursive_mutex& lock) {
  // try_lock on a recursive_mutex succeeds for its holder, so the question must be asked from
  // another thread; join makes the answer ready to read.
  bool free = false;
  std::thread([&] {
    free = lock.try_lock();
    if (free) lock.unlock();
  }).join();
  return !free;
}

TEST_F(FormTest, InputTimersAndPaintingOfAFormAndOfTheFormsItOwnsRunUnderItsDispatchLock) {
  std::recursive_mutex lock;
  Editor editor(ui.HostWindow());
  // The Question owned by this editor runs under the same lock, which the "owned form's click"
  // entry shows.
  editor.SetDispatchLock(&lock);
  editor.Show();
  std::vector<std::string> heldIn;
  auto note = [&](const char* what) {
    if (HeldHere(lock)) heldIn.push_back(what);
  };
  struct PaintProbe : Control {
    using Control::Control;
    std::function<void()> painted;
    void Paint(Canvas& canvas) override {
      if (painted) painted();
      Control::Paint(canvas);
    }
  };
  auto* probe = new PaintProbe(&editor);
  probe->SetBounds(100, 10, 20, 20);
  probe->painted = [&] { note("paint"); };
  // Invalidating and pumping makes the probe paint inside a dispatch.
  probe->Invalidate();
  ui.Pump();
  // Cleared so that later paints add no further "paint" entries to the exact list checked below.
  probe->painted = nullptr;
  editor.btnApply->OnClick = [&](Control&) { note("click"); };
  ui.Click(*editor.btnApply);
  auto* timer = new Timer(&editor);
  timer->SetInterval(10);
  timer->OnTimer = [&](Timer&) { note("timer"); };
  ui.Advance(10);
  timer->SetEnabled(false);
  auto* question = new Question(&editor);
  question->SetFreeOnClose(true);
  question->btnYes->OnClick = [&](Control&) { note("owned form's click"); };
  question->ShowModal([](ModalResult) {});
  ui.Click(*question->btnYes);
  EXPECT_EQ(heldIn, (std::vector<std::string>{"paint", "click", "timer", "owned form's click"}));
  // The lock is released after each dispatch, not left held.
  EXPECT_FALSE(HeldHere(lock)) << "left locked after the input was handled";

  // A form without a lock of its own or of an owner takes none.
  Editor other(ui.HostWindow());
  other.Show();
  bool otherHeld = true;
  // otherHeld starts true, so the check passes only if the click actually ran and found the lock
  // free.
  other.btnApply->OnClick = [&](Control&) { otherHeld = HeldHere(lock); };
  ui.Click(*other.btnApply);
  EXPECT_FALSE(otherHeld);
}

TEST_F(FormTest, RenderedPanelShowsItsColoursAndThePresentedPixelsMatch) {
  Editor editor(ui.HostWindow());
  editor.SetColor(Hex(0x202020));
  auto* panel = new PanelBase(&editor);
  panel->SetBounds(100, 50, 100, 60);
  panel->SetPanelColor(Hex(0x3060C0));
  panel->SetBorderColor(Hex(0xFFFFFF));
  panel->SetBorderRadius(6);
  // Transparent, so the cut corner at (100, 50) shows the editor's colour.
  panel->SetTransparent(true);
  editor.Show();
  // Finishes pending painting so that rendered and presented images agree.
  ui.Pump();
  const Image img = ui.Render(editor);
  EXPECT_EQ(img.At(100, 50), Hex(0x202020));   // corner cut
  EXPECT_EQ(img.At(150, 50), Hex(0xFFFFFF));   // border
  EXPECT_EQ(img.At(150, 80), Hex(0x3060C0));   // fill
  // What the window actually holds after presenting, compared with a fresh render.
  const Image shown = ui.Presented(editor);
  ASSERT_EQ(shown.Width(), img.Width());
  EXPECT_EQ(shown.At(150, 80), img.At(150, 80));
  // The rendered image is written into the test's temporary directory; the check is only that
  // writing succeeds.
  EXPECT_TRUE(WritePng(img, data.Path() + "panel.png"));
}

// Two small changes at opposite corners: each is painted and presented on its own, not the
// whole rectangle between them, and the window still shows what a full painting shows.
TEST_F(FormTest, ChangesFarApartArePaintedAsSeparateAreas) {
  Editor editor(ui.HostWindow());
  editor.SetColor(Hex(0x202020));
  auto* corner = new PanelBase(&editor);
  corner->SetBounds(250, 150, 40, 40);
  corner->SetPanelColor(Hex(0x3060C0));
  editor.Show();
  ui.Pump();
  // The native handle of a headless form is a HeadlessWindow; its record of presented areas is
  // cleared after the first painting so that only the two changes below are seen.
  auto& window = *static_cast<HeadlessWindow*>(editor.Native());
  window.presentedAreas.clear();

  editor.btnApply->SetCaption("Again");
  corner->SetPanelColor(Hex(0xC03060));
  ui.Pump();
  // Exactly two areas: the button's bounds first, then the corner panel's, and not their joint
  // bounding box.
  ASSERT_EQ(window.presentedAreas.size(), 2u);
  EXPECT_EQ(window.presentedAreas[0], editor.btnApply->BoundsRect());
  EXPECT_EQ(window.presentedAreas[1], corner->BoundsRect());
  const Image shown = ui.Presented(editor);
  const Image fresh = ui.Render(editor);
  ASSERT_EQ(shown.Width(), fresh.Width());
  // Compares every pixel of the presented image with a full repaint.
  EXPECT_TRUE(std::equal(shown.Data(), shown.Data() + shown.Width() * shown.Height(), fresh.Data()));
}

}  // namespace
}  // namespace gui
