/*
 * Implements the borderless preset browser. FormShow lists the preset files, selects the current
 * preset and starts a timer that closes the browser with Cancel when a mouse button is pressed
 * outside it. OK, double click and the menu's Open close with OK, and GetSelectedFileName maps the
 * selection back to its file. The context menu can also delete a preset after a question, or start
 * the folder viewer, whose exit status a second timer polls. Presses on the browser's own controls
 * set MouseDownInside so the outside check ignores them.
 */
#include "frame/zrPresetsForm.h"

#include "common/zrCommon.h"
#include "core/zrVSTPluginBaseDM.h"
#include "frame/zrMessageDlg.h"
#include "platform/gui/App.h"
#include "platform/gui/Backend.h"
#include "platform/gui/Style.h"
#include "platform/gui/TextFit.h"
#include "platform/os/Os.h"
#include "resources/glyphs/BitmapResources.h"

namespace {

constexpr unsigned kOutsideClickPollMs = 100;
constexpr unsigned kFolderPollMs = 100;
// How long the folder opener's exit status is waited for; one still running after that
// has shown the folder.
constexpr std::uint64_t kFolderWaitMs = 5000;

#ifdef _WIN32
constexpr char kShowFolderCaption[] = "Show in Explorer";
#else
constexpr char kShowFolderCaption[] = "Show in File Manager";
#endif

}  // namespace

TfrmPresets::TfrmPresets(gui::Form* Owner) : gui::Form(gui::FormKind::Dialog, Owner) {
  SetName("frmPresets");
  SetCaption("frmPresets");
  SetFont({"Tahoma", 11, false});
  SetBorderStyle(gui::BorderStyle::None);
  SetClientSize(544, 289);

  panMain = new TzrGuiPanel(this);
  panMain->SetName("panMain");
  panMain->SetBounds(1, 1, 542, 287);
  panMain->SetMargins({1, 1, 1, 1});
  panMain->SetAlign(gui::Align::Client);
  panMain->SetBorderColor(gui::kWhite);
  panMain->SetBorderRadius(5.f);
  panMain->SetBorderVisible(false);
  panMain->SetBorderWidth(2.f);
  panMain->SetPanelColor(gui::kWhite);
  panMain->SetTransparent(true);
  panMain->OnResize = [this](gui::Control&) { panMainResize(); };
  // Each pressable control registers its presses, so a button held down over the browser never
  // reads as an outside click.
  TrackInsidePress(*panMain);

  lblCaption = new gui::Label(panMain);
  lblCaption->SetName("lblCaption");
  lblCaption->SetAutoSize(false);
  lblCaption->SetMargins({0, 6, 0, 0});
  lblCaption->SetBounds(0, 6, 542, 19);
  lblCaption->SetAlign(gui::Align::Top);
  lblCaption->SetAlignment(gui::HAlign::Center);
  lblCaption->SetFont({"Tahoma", 16, true});
  lblCaption->SetCaption("Load Preset");
  TrackInsidePress(*lblCaption);

  btnOK = NewCloseButton("btnOK", "OK", 363, gui::ModalResult::OK);
  btnCancel = NewCloseButton("btnCancel", "Cancel", 449, gui::ModalResult::Cancel);

  lstPresets = new gui::ListBox(panMain);
  lstPresets->SetName("lstPresets");
  lstPresets->SetBounds(12, 36, 517, 202);
  lstPresets->SetItemHeight(20);
  lstPresets->SetColumns(3);
  lstPresets->SetFont({"Segoe UI", 12, true});
  lstPresets->OnDrawItem = [this](gui::ListBox&, gui::Canvas& canvas, int index, const gui::Rect& rect,
                                  bool selected) { lstPresetsDrawItem(canvas, index, rect, selected); };
  lstPresets->OnDblClick = [this](gui::Control&) { lstPresetsDblClick(); };
  lstPresets->OnClick = [this](gui::Control&) { UpdateOkButton(); };
  TrackInsidePress(*lstPresets);
  // TrackInsidePress has just replaced OnMouseDown; the new handler chains that tracking and adds
  // right-click selection, so this order must stay.
  auto trackedDown = lstPresets->OnMouseDown;
  lstPresets->OnMouseDown = [this, trackedDown](gui::Control& c, gui::MouseButton b, gui::ShiftState s, int x, int y) {
    trackedDown(c, b, s, x, y);
    lstPresetsMouseDown(b, x, y);
  };

  popMenu = std::make_unique<TzrPopupMenu>(lstPresets);
  popMenu->OnPopup = [this](gui::PopupMenu&) { popMenuPopup(); };
  popMenu_Open = popMenu->Items().Add("Open", 0, [this](gui::MenuItem&) { Close(gui::ModalResult::OK); });
  popMenu_Delete = popMenu->Items().Add("Delete", 0, [this](gui::MenuItem&) { popMenu_DeleteClick(); });
  popMenu->Items().AddSeparator();
  popMenu_Explorer = popMenu->Items().Add(kShowFolderCaption, 0, [this](gui::MenuItem&) { popMenu_ExplorerClick(); });
  lstPresets->SetPopupMenu(popMenu.get());

  Timer = new gui::Timer(this);
  Timer->SetInterval(kOutsideClickPollMs);
  Timer->SetEnabled(false);
  Timer->OnTimer = [this](gui::Timer&) { TimerTimer(); };

  timFolder = new gui::Timer(this);
  timFolder->SetInterval(kFolderPollMs);
  timFolder->SetEnabled(false);
  timFolder->OnTimer = [this](gui::Timer&) { timFolderTimer(); };

  // A click on the editor closes the browser (Cancel) and then acts on the editor.
  SetCloseOnOwnerClick(true);
  SetDefaultButton(btnOK);
  SetCancelButton(btnCancel);
  SetActiveControl(lstPresets);
  OnShow = [this](gui::Form&) { FormShow(); };

  LoadBitmapResource("EditorBackground", background_);
  LoadedAll();
}

TfrmPresets::~TfrmPresets() {
  // A folder launch still being polled is released together with the form.
  if (folderLaunch_ != 0) os::ForgetLaunch(folderLaunch_);
}

void TfrmPresets::Paint(gui::Canvas& canvas) {
  // Without a loaded background bitmap the form paints as a plain form; otherwise the bitmap is
  // tiled over the area being repainted.
  if (background_.Empty())
    gui::Form::Paint(canvas);
  else
    canvas.TileBitmap(background_, canvas.ClipRect());
}

TzrSpTBXSpeedButton* TfrmPresets::NewCloseButton(const std::string& name, const std::string& caption, int left,
                                                 gui::ModalResult result) {
  auto* button = new TzrSpTBXSpeedButton(panMain);
  button->SetName(name);
  button->SetBounds(left, 244, 80, 26);
  button->SetTag(-1);
  button->SetCaption(caption);
  button->SetFont({"Segoe UI", 12, true});
  button->OnClick = [this, result](gui::Control&) { Close(result); };
  TrackInsidePress(*button);
  return button;
}

void TfrmPresets::TrackInsidePress(gui::Control& control) {
  // These replace any OnMouseDown or OnMouseUp set earlier, so a control's own mouse handlers must
  // be added after this call, as lstPresets does.
  control.OnMouseDown = [this](gui::Control&, gui::MouseButton, gui::ShiftState, int, int) { MouseDownInside = true; };
  control.OnMouseUp = [this](gui::Control&, gui::MouseButton, gui::ShiftState, int, int) { MouseDownInside = false; };
}

std::string TfrmPresets::GetSelectedFileName() const {
  const int index = lstPresets->ItemIndex();
  // An empty name means nothing usable is selected: no selection, or an index past the listed
  // files.
  if (index < 0 || index >= static_cast<int>(itemFiles_.size())) return "";
  // The file's real name: its extension may be written in any case.
  return PresetFolder + files_[static_cast<size_t>(itemFiles_[static_cast<size_t>(index)])];
}

void TfrmPresets::FillList() {
  lstPresets->Items().clear();
  itemFiles_.clear();
  files_.clear();
  // Fills files_ from the folder-and-extension pattern; item i gets file i's title, so itemFiles_
  // maps each item to its own index here.
  ListFiles(PresetFolder + "*" + kPresetExtension, 0, files_);
  for (size_t i = 0; i < files_.size(); ++i) {
    lstPresets->Items().push_back(ExtractFileTitle(files_[i]));
    itemFiles_.push_back(static_cast<int>(i));
  }
  lstPresets->ItemsChanged();
  // Selects the first preset when there is any; -1 leaves an empty list with OK disabled.
  lstPresets->SetItemIndex(lstPresets->Items().empty() ? -1 : 0);
  UpdateOkButton();
}

void TfrmPresets::UpdateOkButton() { btnOK->SetEnabled(lstPresets->ItemIndex() >= 0); }

void TfrmPresets::FormShow() {
  FillList();
  // Item i shows file i, so the file found is the item to select.
  const int current = CurrentPreset.empty() ? -1 : FindFileTitle(files_, CurrentPreset);
  if (current >= 0) lstPresets->SetItemIndex(current);
  UpdateOkButton();
  Timer->SetEnabled(true);
}

void TfrmPresets::panMainResize() {
  const int w = Width(), h = Height();
  lstPresets->SetWidth(w - 24);
  // Cancel ends one pixel inside the list's right edge, OK sits 10 pixels left of it, and the list
  // stops 10 pixels above them; a height of 289 puts the buttons' top at 289 - 26 - 10 = 253.
  btnCancel->SetLeft(lstPresets->Left() + lstPresets->Width() - btnCancel->Width() - 1);
  btnOK->SetLeft(btnCancel->Left() - btnOK->Width() - 10);
  btnCancel->SetTop(h - btnCancel->Height() - 10);
  btnOK->SetTop(btnCancel->Top());
  lstPresets->SetHeight(btnCancel->Top() - lstPresets->Top() - 10);
}

void TfrmPresets::lstPresetsDrawItem(gui::Canvas& canvas, int index, const gui::Rect& rect, bool selected) {
  canvas.FillRect(rect, selected ? gui::GetStyleExtraColor(gui::sxSelection) : gui::GetStyleColor(gui::scListBox));
  const gui::Color text = gui::GetStyleFontColor(selected ? gui::sfListItemTextSelected : gui::sfListItemTextNormal);
  // One line, vertically centred; "&" is drawn as it is; a name wider than its column ends
  // in an ellipsis.
  const gui::Rect inner{rect.left + 4, rect.top, rect.right - 4, rect.bottom};
  const gui::Font& font = lstPresets->GetFont();
  canvas.PushClip(inner);
  canvas.DrawTextInRect(font, text, inner,
                        gui::FitText(font, lstPresets->Items()[static_cast<size_t>(index)], inner.Width()),
                        gui::HAlign::Left, gui::VAlign::Center);
  canvas.PopClip();
}

void TfrmPresets::lstPresetsDblClick() {
  if (btnOK->Enabled()) Close(gui::ModalResult::OK);
}

void TfrmPresets::lstPresetsMouseDown(gui::MouseButton button, int x, int y) {
  if (button != gui::MouseButton::Right) return;
  const int index = lstPresets->ItemAtPos({x, y});
  // A right click on an item selects it first, so the context menu acts on the item under the
  // mouse; a click below the items keeps the old selection.
  if (index >= 0) lstPresets->SetItemIndex(index);
  UpdateOkButton();
}

void TfrmPresets::popMenuPopup() {
  // Open and Delete need a selected preset, the same rule as OK; the folder item stays available.
  popMenu_Open->enabled = btnOK->Enabled();
  popMenu_Delete->enabled = btnOK->Enabled();
}

void TfrmPresets::popMenu_DeleteClick() {
  const int selected = lstPresets->ItemIndex();
  if (selected < 0 || selected >= static_cast<int>(itemFiles_.size())) return;
  const std::string name = files_[static_cast<size_t>(itemFiles_[static_cast<size_t>(selected)])];
  const std::string title = ExtractFileTitle(name);
  // Taken now because the answer comes later, possibly after this form is gone; an expired token
  // makes the callback do nothing.
  const gui::LifeToken life = Life();
  ShowMessageDlg(this, "Delete \"" + title + "\"?", "Delete Preset", TMsgDlgType::Confirmation, mbYes | mbNo,
                 [this, life, name, selected](gui::ModalResult result) {
                   // Closing the question without a button arrives here as No, since
                   // ShowMessageDlg maps it to the Escape answer of a Yes/No set.
                   if (life.expired() || result == gui::ModalResult::No) return;
                   // A file that cannot be deleted stays and is listed again.
                   os::DeleteFile(PresetFolder + name);
                   FillList();
                   const int count = static_cast<int>(lstPresets->Items().size());
                   // Keeps the selection at the same position, or on the new last item: deleting
                   // index 4 of 5 items leaves 4 and selects index 3.
                   if (count > 0) lstPresets->SetItemIndex(selected < count ? selected : count - 1);
                   UpdateOkButton();
                 });
}

void TfrmPresets::popMenu_ExplorerClick() {
  // Creates the folder first so the viewer has something to open, and drops any earlier launch
  // still being polled.
  os::CreateFolders(PresetFolder);
  if (folderLaunch_ != 0) os::ForgetLaunch(folderLaunch_);
  folderLaunch_ = 0;
  timFolder->SetEnabled(false);
  const os::Launch launch = os::StartShowFolder(PresetFolder);
  // A launch that fails at once reports at once; a state other than Failed or Running starts no
  // polling.
  if (launch.state == os::LaunchState::Failed) {
    ShowFolderError();
  } else if (launch.state == os::LaunchState::Running) {
    // Never waited for: its exit status is asked for at the next ticks.
    folderLaunch_ = launch.id;
    folderDeadline_ = gui::NowMs() + kFolderWaitMs;
    timFolder->SetEnabled(true);
  }
}

void TfrmPresets::timFolderTimer() {
  if (folderLaunch_ == 0) {
    timFolder->SetEnabled(false);
    return;
  }
  const os::LaunchState state = os::PollLaunch(folderLaunch_);
  if (state == os::LaunchState::Running) {
    // Still running before the deadline: ask again at the next tick; after five seconds it is
    // released and counts as having shown the folder.
    if (gui::NowMs() < folderDeadline_) return;
    os::ForgetLaunch(folderLaunch_);
  }
  folderLaunch_ = 0;
  timFolder->SetEnabled(false);
  if (state == os::LaunchState::Failed) ShowFolderError();
}

void TfrmPresets::ShowFolderError() {
  // The menu item's caption serves as the title; the doubled CR LF leaves one blank line before
  // the quoted folder.
  ShowMessageDlg(this, "Error opening folder.\r\n\r\n\"" + PresetFolder + "\"", popMenu_Explorer->caption,
                 TMsgDlgType::Information, mbOK);
}

void TfrmPresets::TimerTimer() {
  // A press that began on the browser's own controls is not taken as an outside click, even while
  // the button is held.
  if (MouseDownInside) return;
  gui::Backend* backend = gui::GetBackend();
  if (!backend || !IsShowing()) return;
  // While a question of the browser is open, clicks belong to it.
  if (BlockedByModal()) return;
  const gui::ShiftState buttons = backend->MouseButtons();
  // Acts only while the left or right button is down, since the poll sees button state, not click
  // events.
  if ((buttons & (gui::ssLeft | gui::ssRight)) == 0) return;
  // The browser's own context menu counts as inside, also where it reaches beyond it.
  if (ContainsScreenPoint(backend->CursorPos())) return;
  // Stopped before closing so that a later tick cannot close the form again.
  Timer->SetEnabled(false);
  Close(gui::ModalResult::Cancel);
}
