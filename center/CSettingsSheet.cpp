/*
 * On init, builds the settings tabs from the profile. Each page is made and created modeless
 * inside the tab control, and it gets a tab only if that worked, so tabs_ and the control's
 * indices stay in step and Page maps a tab index back to its page. Tab notifications hide the old
 * page and show the new one. OK writes the choices and closes. Destroying the sheet destroys the
 * pages and stores the key-page flag.
 */
#include "CSettingsSheet.h"

#include <commctrl.h>

#include "CenterResources.h"
#include "NimboStr.h"

CSettingsSheet::CSettingsSheet(HINSTANCE resources, SettingsSheetData data)
    : Dialog(resources, IDD_SETTINGS), resources_(resources), data_(std::move(data)) {}

CSettingsSheet::~CSettingsSheet() {
  // A window still open is destroyed before the page objects it holds are freed with the members.
  if (Handle()) DestroyWindow(Handle());
}

Dialog* CSettingsSheet::MakePage(SettingsPage page, const SettingsChoices& stored) {
  switch (page) {
    case SettingsPage::KeyApplications:
      keyPage_ = std::make_unique<CKeyAppPage>(resources_, data_.keyPage);
      return keyPage_.get();
    case SettingsPage::Printer:
      drvPage_ = std::make_unique<CDrvPage>(resources_, stored.printer, stored.fax, data_.printers);
      return drvPage_.get();
    case SettingsPage::Mail:
      mailPage_ = std::make_unique<CMailClientPage>(resources_, stored.emailIndex);
      return mailPage_.get();
  }
  // A page value outside the switch gives null, and its tab is skipped.
  return nullptr;
}

Dialog* CSettingsSheet::Page(int index) const {
  if (index < 0 || index >= static_cast<int>(tabs_.size())) return nullptr;
  switch (tabs_[index].page) {
    case SettingsPage::KeyApplications: return keyPage_.get();
    case SettingsPage::Printer: return drvPage_.get();
    case SettingsPage::Mail: return mailPage_.get();
  }
  return nullptr;
}

bool CSettingsSheet::OnInit() {
  SetWindowTextA(Handle(), NBOSTR_LoadString(10));
  SetDlgItemTextA(Handle(), IDC_SETTINGS_HELP, NBOSTR_LoadString(75));
  showKeyPage_ = ReadShowKeyPage(*data_.profile);
  const HWND tab = GetDlgItem(Handle(), IDC_SETTINGS_TAB);
  const SettingsChoices stored = ReadSettingsChoices(*data_.profile);
  // showKeyPage_ is read before the tabs are chosen because SettingsTabs depends on it.
  for (const SettingsTab& t : SettingsTabs(showKeyPage_ != 0, data_.plainLayout)) {
    Dialog* page = MakePage(t.page, stored);
    if (!page || !page->CreateModeless(tab)) continue;
    std::string text = NBOSTR_LoadString(t.textId);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    // The tab is inserted at tabs_.size() before the push, so its index equals its entry in tabs_.
    SendMessageA(tab, TCM_INSERTITEMA, tabs_.size(), reinterpret_cast<LPARAM>(&item));
    tabs_.push_back(t);
  }
  SendMessageA(tab, TCM_SETCURSEL, 0, 0);
  RECT first{};
  // Pages are placed against the first tab's rectangle, and PagePlace gets each page's own width
  // and height.
  SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  for (size_t i = 0; i < tabs_.size(); ++i) {
    RECT size{};
    GetWindowRect(Page(static_cast<int>(i))->Handle(), &size);
    const Box place = PagePlace(Box{first.left, first.top, first.right, first.bottom}, size.right - size.left,
                                size.bottom - size.top);
    SetWindowPos(Page(static_cast<int>(i))->Handle(), HWND_TOP, place.left, place.top, 0, 0, SWP_NOSIZE);
    // Only the first page starts shown and enabled; hidden pages are also disabled, so their
    // controls take no input.
    ShowPage(static_cast<int>(i), i == 0);
  }
  return true;
}

void CSettingsSheet::ShowPage(int index, bool show) const {
  const Dialog* page = Page(index);
  if (!page || !page->Handle()) return;
  ShowWindow(page->Handle(), show ? SW_SHOW : SW_HIDE);
  EnableWindow(page->Handle(), show);
}

bool CSettingsSheet::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT&) {
  if (message == WM_HELP) {
    ShowHelp();
    return true;
  }
  if (message != WM_NOTIFY) return false;
  const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
  if (header.idFrom != IDC_SETTINGS_TAB) return false;
  const int current = static_cast<int>(SendMessageA(header.hwndFrom, TCM_GETCURSEL, 0, 0));
  // TCN_SELCHANGING arrives before the selection moves, so current is the old tab to hide;
  // TCN_SELCHANGE arrives after, so current is the new one.
  if (header.code == TCN_SELCHANGING) ShowPage(current, false);
  else if (header.code == TCN_SELCHANGE) ShowPage(current, true);
  else return false;
  return true;
}

bool CSettingsSheet::OnCommand(int id, int code, HWND control) {
  if (id == IDOK) {
    OnOk();
    return true;
  }
  if (id == IDC_SETTINGS_HELP) {
    ShowHelp();
    return true;
  }
  return Dialog::OnCommand(id, code, control);
}

void CSettingsSheet::ShowHelp() {
  if (!data_.help) {
    // Without a given help object, a HelpFile is made once and kept for later calls.
    ownHelp_ = std::make_unique<HelpFile>();
    data_.help = ownHelp_.get();
  }
  data_.help->ShowTopic(Handle(), kSettingsHelp);
}

void CSettingsSheet::OnOk() {
  // Starts from the stored choices, so fields that no page edits are written back unchanged.
  SettingsChoices choices = ReadSettingsChoices(*data_.profile);
  if (drvPage_) {
    drvPage_->Store();
    choices.printer = drvPage_->Printer();
    choices.fax = drvPage_->Fax();
  }
  // Without a mail page, the index written is -1.
  choices.emailIndex = mailPage_ ? mailPage_->Selection() : -1;
  WriteSettingsChoices(*data_.profile, choices);
  Close(IDOK);
}

void CSettingsSheet::OnDestroy() {
  for (size_t i = 0; i < tabs_.size(); ++i) {
    if (Dialog* page = Page(static_cast<int>(i)); page && page->Handle()) DestroyWindow(page->Handle());
  }
  // The key-page flag is written however the sheet closes, cancel included.
  WriteShowKeyPage(*data_.profile, showKeyPage_);
}
