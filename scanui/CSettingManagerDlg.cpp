/*
 * Runs the dialog that lists saved scan settings and shows a tab page for each area of the
 * selected entry. The list box's first item stands for the current areas, ahead of the saved
 * names. Selecting an item destroys the old pages and builds a CSettingPage for each area; a tab
 * change shows one page at a time. Delete removes the entry from both the list box and the saved
 * list. Load hands the entry's areas to the loadAreas callback and then closes.
 */
#include "CSettingManagerDlg.h"

#include <commctrl.h>

#include "CSettingPage.h"
#include "ZqStr32.h"

CSettingManagerDlg::CSettingManagerDlg(SavedSettingsContext& context)
    : SettingsDialog(512, context, 2156, kNameList, 3) {
  // Registers the tab control class before the dialog's controls are created.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
}

bool CSettingManagerDlg::OnInit() {
  const HWND names = GetDlgItem(Handle(), kNameList);
  for (const SavedSetting& setting : context_.list->Settings())
    SendMessageA(names, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(setting.name.c_str()));
  // Inserted at the top after the names, which moves each saved setting to list index i + 1.
  SendMessageA(names, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(STR_LoadString(2157)));
  SendMessageA(names, LB_SETCURSEL, 0, 0);
  SetDlgItemTextA(Handle(), IDOK, STR_LoadString(2102));
  SetDlgItemTextA(Handle(), kDelete, STR_LoadString(2104));
  SetDlgItemTextA(Handle(), kLoad, STR_LoadString(2105));
  ShowEntry(0);
  return true;
}

const std::vector<ScanRequest>& CSettingManagerDlg::EntryAreas(int entry) const {
  return entry == 0 ? context_.currentAreas : context_.list->Settings()[static_cast<size_t>(entry - 1)].requests;
}

int CSettingManagerDlg::SelectedEntry() const {
  const int selected = static_cast<int>(SendDlgItemMessageA(Handle(), kNameList, LB_GETCURSEL, 0, 0));
  // LB_ERR (-1), or an index past the list, falls back to entry 0.
  return selected < 0 || selected > context_.list->Count() ? 0 : selected;
}

void CSettingManagerDlg::ShowEntry(int entry) {
  const HWND tabs = GetDlgItem(Handle(), kTabs);
  for (const HWND page : pages_) DestroyWindow(page);
  pages_.clear();
  shownPage_ = -1;
  TabCtrl_DeleteAllItems(tabs);
  PageTexts texts{[](int id) { return STR_LoadString(id); }, context_.filterNames, context_.patternNames,
                  context_.inches};
  const std::string label = STR_LoadString(2150);
  for (const ScanRequest& request : EntryAreas(entry)) {
    // A page that cannot be created is skipped and gets no tab, so the captions number only the
    // pages that were created.
    const HWND page = (new CSettingPage(request, texts))->Create(tabs);
    if (!page) continue;
    const std::string caption = label + " " + std::to_string(pages_.size() + 1);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(caption.c_str());
    SendMessageA(tabs, TCM_INSERTITEMA, pages_.size(), reinterpret_cast<LPARAM>(&item));
    // Each page is placed below the tab strip at (3, 24), hidden and disabled until ShowPage picks
    // it.
    SetWindowPos(page, HWND_TOP, 3, 24, 0, 0, SWP_NOSIZE | SWP_HIDEWINDOW);
    EnableWindow(page, FALSE);
    pages_.push_back(page);
  }
  TabCtrl_SetCurSel(tabs, 0);
  ShowPage(0);
}

void CSettingManagerDlg::ShowPage(int index) {
  if (shownPage_ >= 0) {
    ShowWindow(pages_[static_cast<size_t>(shownPage_)], SW_HIDE);
    EnableWindow(pages_[static_cast<size_t>(shownPage_)], FALSE);
  }
  shownPage_ = index >= 0 && index < static_cast<int>(pages_.size()) ? index : -1;
  if (shownPage_ < 0) return;
  EnableWindow(pages_[static_cast<size_t>(index)], TRUE);
  ShowWindow(pages_[static_cast<size_t>(index)], SW_SHOW);
}

bool CSettingManagerDlg::OnCommand(int id, int code, HWND control) {
  if (id == kNameList && code == LBN_SELCHANGE) {
    ShowEntry(SelectedEntry());
  } else if (id == kDelete) {
    OnDelete();
  } else if (id == kLoad) {
    OnLoad();
  } else {
    return SettingsDialog::OnCommand(id, code, control);
  }
  return true;
}

bool CSettingManagerDlg::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT&) {
  if (message != WM_NOTIFY) return false;
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom != kTabs || header->code != TCN_SELCHANGE) return false;
  ShowPage(TabCtrl_GetCurSel(header->hwndFrom));
  return true;
}

void CSettingManagerDlg::OnDelete() {
  const int entry = SelectedEntry();
  const HWND names = GetDlgItem(Handle(), kNameList);
  if (entry == 0) {
    Tell(2160);
  } else {
    // Showing entry 0 first removes the pages built from the setting being deleted. The list index
    // and the entry number are the same.
    ShowEntry(0);
    SendMessageA(names, LB_SETCURSEL, 0, 0);
    SendMessageA(names, LB_DELETESTRING, static_cast<WPARAM>(entry), 0);
    context_.list->Delete(entry - 1);
  }
  SetFocus(names);
}

void CSettingManagerDlg::OnLoad() {
  const int entry = SelectedEntry();
  // Loading entry 0, the current areas, only closes the dialog.
  if (entry > 0 && context_.loadAreas) context_.loadAreas(EntryAreas(entry));
  Close(IDOK);
}
