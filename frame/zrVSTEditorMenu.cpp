/*
 * Builds the frame shared by the plug-in editors: a top heading with the product name, a drop-down
 * main menu, a presets button and an information line, with the inherited main panel filling the
 * rest. Each menu command calls into the module through Module() and then ShowWaitingMessages, so
 * any message the module queued appears over this window. Dialogs do not block: their results
 * arrive in callbacks, and the command continues there. The menu is built once in the constructor,
 * and ddmMenuPopup refreshes its checks and visibility each time it opens. Destroying the window
 * ends any learn or teach mode.
 */
#include "frame/zrVSTEditorMenu.h"

#include "controls/zrCommonUI.h"
#include "core/zrVSTPluginBaseDM.h"
#include "frame/zrInputRoutines.h"
#include "frame/zrMessageDlg.h"
#include "frame/zrPresetsForm.h"
#include "platform/gui/Backend.h"
#include "platform/gui/Style.h"
#include "platform/os/Os.h"

namespace {

constexpr int kDesignedWidth = 656;
// How long one ShowInfo text stays before the line returns to its default.
constexpr unsigned kInfoMs = 3000;
constexpr gui::Color kSilver = gui::Hex(0xC0C0C0);
// Longest name the Save Preset input dialog accepts.
constexpr int kPresetNameMaxLength = 50;

// Strips bytes up to and including space from both ends; the cast keeps UTF-8 bytes above 0x7F
// from reading as negative and being stripped. Example: "  Pad 1\t" gives "Pad 1", and an
// all-blank text gives "", which SavePresetNamed treats as detaching.
std::string Trim(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

}  // namespace

TfrmVSTEditorMenu::TfrmVSTEditorMenu(TVSTPluginBase& Owner) : TfrmVSTEditorBase(Owner) {
  SetName("frmVSTEditorMenu");
  // Only the width is set; the height stays the one the base constructor gave.
  SetClientSize(kDesignedWidth, Height());

  panHeading = new TzrGuiPanel(this);
  panHeading->SetName("panHeading");
  panHeading->SetBounds(0, 0, kDesignedWidth, 41);
  panHeading->SetAlign(gui::Align::Top);
  panHeading->SetBorderRadius(2.f);
  panHeading->SetBorderWidth(1.f);
  panHeading->SetPanelColor(gui::kWhite);
  panHeading->SetTransparent(true);
  panHeading->OnClick = [this](gui::Control&) { panHeadingClick(); };

  lblName = new gui::Label(panHeading);
  lblName->SetName("lblName");
  lblName->SetFont({"Tahoma", 21, true});
  lblName->SetBounds(40, 9, 62, 25);
  lblName->SetCaption("NAME");

  panInfo = new TzrGuiPanel(panHeading);
  panInfo->SetName("panInfo");
  panInfo->SetBounds(453, 8, 197, 26);
  panInfo->SetBorderRadius(6.f);
  panInfo->SetBorderWidth(1.f);
  panInfo->SetPanelColor(kSilver);
  panInfo->SetPanelGroupColor(true);
  panInfo->SetTransparent(true);

  lblInfo = new gui::Label(panInfo);
  lblInfo->SetName("lblInfo");
  lblInfo->SetFont({"Tahoma", 11, false});
  lblInfo->SetAutoSize(false);
  lblInfo->SetAlignment(gui::HAlign::Center);
  lblInfo->SetBounds(6, 6, 186, 14);

  // The menu is built before btnMenu exists, so the button is handed a menu that is already
  // filled.
  ddmMenu = std::make_unique<TzrPopupMenu>(this);
  ddmMenu->OnPopup = [this](gui::PopupMenu&) { ddmMenuPopup(); };
  BuildMenu();

  btnMenu = new TzrMenuButton(panHeading);
  btnMenu->SetName("btnMenu");
  btnMenu->SetBounds(6, 8, 26, 26);
  btnMenu->SetTag(-1);
  btnMenu->SetDropDownArrow(false);
  btnMenu->SetDropDownMenu(ddmMenu.get());

  btnPresets = new TzrSpTBXSpeedButton(panHeading);
  btnPresets->SetName("btnPresets");
  btnPresets->SetBounds(226, 8, 205, 26);
  btnPresets->SetTag(-1);
  btnPresets->SetCaption("-");
  btnPresets->SetFont({"Segoe UI", 13, true});
  btnPresets->SetDropDownArrow(false);
  btnPresets->OnClick = [this](gui::Control&) { btnPresetsClick(); };

  // The heading comes first in the alignment order, the main panel fills the rest.
  panHeading->SetMargins({0, 0, 0, 0});
  panMain->BringToFront();
  panMain->SetAlpha(225);
  panMain->SetBorderVisible(true);

  timInfo = new gui::Timer(this);
  timInfo->SetInterval(kInfoMs);
  timInfo->SetEnabled(false);
  timInfo->OnTimer = [this](gui::Timer&) { timInfoTimer(); };

  OnShow = [this](gui::Form&) { FormShow(); };
  FormCreate();
}

// Stops the info timer and leaves learn and teach modes before the controls go away.
TfrmVSTEditorMenu::~TfrmVSTEditorMenu() { FormDestroy(); }

void TfrmVSTEditorMenu::BuildMenu() {
  gui::MenuItem& items = ddmMenu->Items();
  // The items are added in display order; the stored pointers let ddmMenuPopup hide, show and
  // check them later.
  ddmMenu_Init = items.Add("Init", 0, [this](gui::MenuItem&) { ddmMenu_InitClick(); });
  items.AddSeparator();
  ddmMenu_LoadPreset = items.Add("Load Preset", 0, [this](gui::MenuItem&) { ShowPresetBrowser(); });
  ddmMenu_SavePreset = items.Add("Save Preset", 0, [this](gui::MenuItem&) { SavePresetAs(); });
  items.AddSeparator();
  ddmMenu_TeachCC = items.Add("MIDI CC Teach", 0, [this](gui::MenuItem&) { ddmMenu_TeachCCClick(); });
  ddmMenu_Sep05 = items.AddSeparator();
  ddmMenu_MidiCCLearn = items.Add("MIDI CC Learn", 0, [this](gui::MenuItem&) { ddmMenu_MidiCCLearnClick(); });
  ddmMenu_MidiSetCC = items.Add("MIDI Set CC", 0, [this](gui::MenuItem&) { ddmMenu_MidiSetCCClick(); });
  ddmMenu_MidiCCRemove = items.AddSubmenu("MIDI CC Remove");
  ddmMenu_Sep03 = items.AddSeparator();
  ddmMain_LowestOctave = items.AddSubmenu("Lowest Octave");
  ddmMain_LowestOctave_0 = ddmMain_LowestOctave->Add("0", 0, [this](gui::MenuItem&) { LowestOctaveClick(0); });
  ddmMain_LowestOctave_min1 = ddmMain_LowestOctave->Add("-1", 0, [this](gui::MenuItem&) { LowestOctaveClick(-1); });
  ddmMain_LowestOctave_min2 = ddmMain_LowestOctave->Add("-2", 0, [this](gui::MenuItem&) { LowestOctaveClick(-2); });
  ddmMain_Skin = items.AddSubmenu("Skin");
  // One item per style, tagged with its style index; the click handler and CheckItemByTag both
  // compare against that tag.
  for (int skin = 0; skin < gui::kStyleCount; ++skin)
    ddmMain_Skin->Add(gui::StyleCaption(skin), skin, [this](gui::MenuItem& item) { ddmMain_Skin_CarbonClick(item); });
  items.AddSeparator();
  ddmMenu_OpenUserGuide = items.Add("Open User Guide", 0, [this](gui::MenuItem&) { ddmMenu_OpenUserGuideClick(); });
  items.AddSeparator();
  ddmMenu_About = items.Add("About", 0, [this](gui::MenuItem&) { ddmMenu_AboutClick(); });
}

// ---- Life ----

void TfrmVSTEditorMenu::FormCreate() {
  lblName->SetCaption(Module().ProductName());
  // The user guide is looked for first in the module's data folder, then next to the plug-in file;
  // if neither has it, the path is cleared.
  userGuidePath_ = Module().DataFolder + Module().UserGuideFile;
  if (!FileExistsSafe(userGuidePath_)) {
    userGuidePath_ = GetPluginFolder() + Module().UserGuideFile;
    if (!FileExistsSafe(userGuidePath_)) userGuidePath_.clear();
  }
}

void TfrmVSTEditorMenu::FormShow() {
  TfrmVSTEditorBase::FormShow();
  // Runs after the base FormShow (display update, activation timer): it refreshes the presets
  // caption and clears the info line.
  PresetNameChanged();
  ShowInfo("");
}

void TfrmVSTEditorMenu::FormDestroy() {
  timInfo->SetEnabled(false);
  // Closing the window ends any MIDI learn or teach mode.
  Module().SetLearnMode(0);
  Module().SetTeachCC(-1);
}

std::string TfrmVSTEditorMenu::GetPluginFolder() const {
  gui::Backend* backend = gui::GetBackend();
  // The backend's module path is used when a backend exists, otherwise the OS's.
  std::string folder = backend ? backend->ModulePath() : os::ModulePath();
  const size_t cut = folder.find_last_of(os::PathSeparator == '\\' ? "\\/" : "/");
  // Keeps everything up to the last separator. Example: "C:\Plugins\Synth.dll" gives
  // "C:\Plugins\". A path with no separator gives "", and "" gets no separator appended.
  folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
  if (!folder.empty() && !os::IsPathSeparator(folder.back())) folder += os::PathSeparator;
  return folder;
}

// ---- Heading ----

void TfrmVSTEditorMenu::PresetNameChanged() {
  std::string caption = Module().PresetName;
  if (caption.empty()) {
    btnPresets->SetCaption("-");
    return;
  }
  // 8 pixels of the client width are kept as padding. The caption loses one byte at a time from
  // the end until it fits, so a name that is one character too wide shows without its last
  // character.
  const int room = btnPresets->ClientRect().Width() - 8;
  while (!caption.empty() && GetTextWidth(btnPresets->GetFont(), caption) > room)
    caption = LeftStr(caption, static_cast<int>(caption.size()) - 1);
  btnPresets->SetCaption(caption);
}

void TfrmVSTEditorMenu::ShowInfo(const std::string& Text) {
  // Disabling first restarts the countdown, so each new text gets the full 3 seconds; empty text
  // leaves the timer off.
  timInfo->SetEnabled(false);
  lblInfo->SetCaption(Text);
  if (!Text.empty()) timInfo->SetEnabled(true);
}

void TfrmVSTEditorMenu::timInfoTimer() {
  timInfo->SetEnabled(false);
  const int mode = Module().LearnMode.load();
  // A learn prompt stays while the mode lasts.
  if (mode == 1 || mode == 2)
    timInfo->SetEnabled(true);
  else
    ShowInfo("");
}

void TfrmVSTEditorMenu::panMainClick() {
  // A click on the main panel both moves the focus and cancels MIDI learn.
  TfrmVSTEditorBase::panMainClick();
  CancelMidiLearn();
}

void TfrmVSTEditorMenu::ShowNotice(const std::string& Text, const std::string& Caption, TMsgDlgType Kind) {
  // The message is queued in the module first, so if a dialog is already showing it waits its turn
  // instead of opening a second one.
  Module().Messages.Post(TModuleMessage{Text, Caption, Kind, this});
  ShowWaitingMessages();
}

// ---- Menu ----

void TfrmVSTEditorMenu::ddmMenuPopup() {
  // Both items are hidden on every opening; a derived window calls this first and can show them
  // again in its own ddmMenuPopup.
  ddmMenu_TeachCC->visible = false;
  ddmMain_LowestOctave->visible = false;
  BuildMidiMenuState();
  // The process-wide values: another instance may have changed them since.
  const int lowest = Module().LowestOctave();
  ddmMain_LowestOctave_0->checked = lowest == 0;
  ddmMain_LowestOctave_min1->checked = lowest == -1;
  ddmMain_LowestOctave_min2->checked = lowest == -2;
  ddmMenu->CheckItemByTag(Module().Skin(), ddmMain_Skin, false);
  // Evaluated at each opening, so the item disappears if the guide file is removed while the
  // window is open.
  ddmMenu_OpenUserGuide->visible = FileExistsSafe(userGuidePath_);
}

void TfrmVSTEditorMenu::ddmMenu_InitClick() {
  ShowMessageDlg(this, "Initialize preset?", "Init", TMsgDlgType::Confirmation, mbYes | mbNo,
                 [this](gui::ModalResult result) {
                   // Any result other than No runs InitPreset, not only Yes.
                   if (result != gui::ModalResult::No) InitPreset();
                 });
}

void TfrmVSTEditorMenu::InitPreset() {
  Module().LoadInitPreset();
  // The derived window hears of the reset before the display is refreshed from the new values.
  PresetInitialized();
  UpdateDisplay();
  ShowInfo("");
  ShowWaitingMessages();
}

void TfrmVSTEditorMenu::GetPresetBrowserSize(int& Width, int& Height) {
  // Leaves a 16-pixel margin on each side of the browser.
  Width = ClientRect().Width() - 32;
  Height = ClientRect().Height() - 32;
}

void TfrmVSTEditorMenu::ShowPresetBrowser() {
  int width = 0, height = 0;
  GetPresetBrowserSize(width, height);
  auto* browser = new TfrmPresets(this);
  browser->SetFreeOnClose(true);
  browser->SetClientSize(width, height);
  browser->CenterOver(this);
  browser->PresetFolder = Module().PresetFolder;
  browser->CurrentPreset = Module().PresetName;
  // The browser is deleted only after this event, so its choice can still be read here.
  browser->ShowModal([this, browser](gui::ModalResult result) {
    if (result == gui::ModalResult::OK) {
      LoadChosenPreset(browser->GetSelectedFileName());
    } else if (!Module().PresetName.empty() && Module().FindPresetFile(Module().PresetName).empty()) {
      // The user deleted the current preset in the browser.
      Module().SetPresetName("");
      Module().NotifyHostOfChange();
    }
    PresetBrowserClosed();
    FlushMouseMessages();
  });
}

void TfrmVSTEditorMenu::LoadChosenPreset(const std::string& FileName) {
  Module().LoadPresetFile(FileName, this);
  ShowWaitingMessages();
}

void TfrmVSTEditorMenu::SavePresetAs() {
  InputTextDlg(this, "Save Preset", "Name", Module().PresetName, kPresetNameMaxLength, true,
               [this](bool accepted, const std::string& typed) {
                 // Only an accepted dialog saves; the typed name is trimmed before CleanFileName
                 // gets it.
                 if (accepted) SavePresetNamed(CleanFileName(Trim(typed)));
               });
}

void TfrmVSTEditorMenu::SavePresetNamed(const std::string& Name) {
  if (Name.empty()) {
    // An empty name detaches the state from its preset file; nothing is written.
    if (!Module().PresetName.empty()) {
      Module().SetPresetName("");
      Module().NotifyHostOfChange();
    }
    return;
  }
  // Name is captured by value, so it outlives this call while the overwrite dialog waits.
  auto save = [this, Name] {
    Module().SavePresetFile(Name, this);
    ShowWaitingMessages();
  };
  // A name that cannot be a preset file goes to the module too, which says why it refuses.
  if (Module().FindPresetFile(Name).empty()) {
    save();
    return;
  }
  ShowMessageDlg(this, "Overwrite existing preset?", "Preset Exists", TMsgDlgType::Confirmation, mbYes | mbNo,
                 [save](gui::ModalResult result) {
                   // As with Init, any result but No writes the file.
                   if (result != gui::ModalResult::No) save();
                 });
}

void TfrmVSTEditorMenu::LowestOctaveClick(int Value) {
  Module().SetLowestOctave(Value);
  LowestOctaveChanged();
  ShowWaitingMessages();
}

void TfrmVSTEditorMenu::ddmMain_Skin_CarbonClick(gui::MenuItem& Item) {
  // Choosing the skin already set does nothing and shows no notice.
  if (Item.tag == Module().Skin()) return;
  Module().SetSkin(Item.tag);
  // The window keeps its style: the module applies the stored skin at the next opening.
  ShowNotice("Please close and re-open the plugin window for skin changes to take effect.", "Change Skin",
             TMsgDlgType::Information);
}

void TfrmVSTEditorMenu::ddmMenu_OpenUserGuideClick() {
  // A result of 32 or less counts as failure, as with ShellExecute's return value.
  if (ShellOpen(userGuidePath_) <= 32)
    ShowNotice("Error opening file.\r\n\r\n\"" + userGuidePath_ + "\"", "Open User Guide", TMsgDlgType::Information);
}

void TfrmVSTEditorMenu::ddmMenu_AboutClick() {
  // The text lines are joined with CR LF; the build date comes from GetModuleDateStr.
  ShowNotice(Module().ProductName() + "\r\nVersion " + Module().VersionText + "\r\nBuild date " + GetModuleDateStr(),
             "About", TMsgDlgType::Information);
}
