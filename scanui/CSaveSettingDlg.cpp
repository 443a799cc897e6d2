/*
 * Lists the saved settings' names, copies a selected name into the name edit, and on OK or a
 * double-click saves the current areas under the typed name. A failed save shows the list's
 * message and selects the edit's text for retyping.
 */
#include "CSaveSettingDlg.h"

#include "ZqStr32.h"

namespace {

std::string WindowText(HWND hwnd) {
  // The buffer is one longer than the text, for the terminator, and is then cut to the count
  // actually copied.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

bool CSaveSettingDlg::OnInit() {
  const HWND names = GetDlgItem(Handle(), kNameList);
  for (const SavedSetting& setting : context_.list->Settings())
    SendMessageA(names, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(setting.name.c_str()));
  SetDlgItemTextA(Handle(), IDOK, STR_LoadString(2101));
  SetDlgItemTextA(Handle(), IDCANCEL, STR_LoadString(2102));
  RECT place{};
  GetWindowRect(Handle(), &place);
  SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - (place.right - place.left)) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - (place.bottom - place.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetFocus(GetDlgItem(Handle(), kNameEdit));
  return false;
}

bool CSaveSettingDlg::OnCommand(int id, int code, HWND control) {
  if (id == kNameList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    const int selected = static_cast<int>(SendMessageA(control, LB_GETCURSEL, 0, 0));
    // The index is checked against the list, since no selection gives a negative index.
    if (selected >= 0 && selected < context_.list->Count())
      SetDlgItemTextA(Handle(), kNameEdit, context_.list->Settings()[static_cast<size_t>(selected)].name.c_str());
    if (code == LBN_DBLCLK) OnOk();
    return true;
  }
  if (id == IDOK) {
    OnOk();
    return true;
  }
  return SettingsDialog::OnCommand(id, code, control);
}

void CSaveSettingDlg::OnOk() {
  const HWND edit = GetDlgItem(Handle(), kNameEdit);
  const SaveOutcome outcome = context_.list->Save(WindowText(edit), context_.currentAreas,
                                                  [this] { return Ask(STR_LoadString(2112)); });
  if (outcome == SaveOutcome::kInserted || outcome == SaveOutcome::kReplaced) {
    Close(IDOK);
    return;
  }
  // A message id of 0 shows nothing.
  if (const int message = SavedSettingList::MessageId(outcome)) Tell(message);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
}
