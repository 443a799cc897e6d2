/*
 * Key-applications page that connects three controls to KeyAppPageModel, which edits the working
 * key configurations. The controls are the key selector, the selected key's action check list, and
 * the per-key assignment list. data_.icons holds one icon per extra application, kept parallel to
 * each key's paths so that line indexes map straight onto icons. added_ remembers the icons
 * created on this page, so only those are destroyed on removal. OnInit must attach and create the
 * controls before the first fills. Handlers then ask the model to change and refresh only the
 * parts it reports changed.
 */
#include "CKeyAppPage.h"

#include <commdlg.h>

#include <cstdio>

#include "CenterResources.h"
#include "NimboStr.h"

namespace {

std::string Text(int id) { return NBOSTR_LoadString(id); }

// Returns the chosen .exe path, or an empty string when the dialog is cancelled or fails.
std::string ChooseProgram(HWND owner) {
  char path[MAX_PATH] = "";
  OPENFILENAMEA open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = owner;
  open.lpstrFilter = "exe Files (*.exe)\0*.exe\0\0";
  open.lpstrFile = path;
  open.nMaxFile = MAX_PATH;
  open.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  return GetOpenFileNameA(&open) ? path : "";
}

}  // namespace

CKeyAppPage::CKeyAppPage(HINSTANCE resources, const KeyPageData& data)
    : Dialog(resources, IDD_KEY_APP_PAGE),
      data_(data),
      model_(*data.keys, *data.work, data.oemId, Text),
      chooser_(ChooseProgram) {}

CKeyAppPage::~CKeyAppPage() { actions_.ResetContent(); }

bool CKeyAppPage::OnInit() {
  char heading[256];
  // Text(84) is used as a format string with one %s, filled with Text(16). snprintf cuts the
  // result at 255 characters.
  std::snprintf(heading, sizeof heading, Text(84).c_str(), Text(16).c_str());
  SetDlgItemTextA(Handle(), IDC_SELECTOR_HEADING, heading);
  const std::pair<int, int> texts[] = {
      {IDC_ASSIGNMENT_HEADING, 66}, {IDC_ADD_APP, 71}, {IDC_REMOVE_APP, 73}, {IDC_RESET_KEYS, 68}};
  for (const auto& [id, text] : texts) SetDlgItemTextA(Handle(), id, Text(text).c_str());
  selector_.Attach(GetDlgItem(Handle(), IDC_KEY_SELECTOR));
  for (int i = 0; i < model_.SelectorCount(); ++i) selector_.AddLine(model_.SelectorText(i));
  selector_.Select(model_.SelectedKey());
  const HWND place = GetDlgItem(Handle(), IDC_ACTION_PLACE);
  RECT r{};
  GetWindowRect(place, &r);
  MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
  // The action list is created over the placeholder's rectangle. The placeholder is hidden only if
  // creation succeeded.
  if (actions_.Create(Handle(), r, IDC_ACTION_LIST)) ShowWindow(place, SW_HIDE);
  FillActions();
  assignments_.Attach(GetDlgItem(Handle(), IDC_ASSIGNMENTS));
  FillAssignments();
  return true;
}

void CKeyAppPage::FillActions() {
  actions_.ResetContent();
  const int key = model_.SelectedKey();
  const std::vector<std::string> lines = model_.ActionLines();
  const KeyActionConfig& c = model_.Selected();
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first kDefaultActionLines lines are the key's default actions, drawn with the page's
    // fixed icons.
    if (i < kDefaultActionLines) {
      actions_.AddItem(lines[i], data_.keyIcons[i]);
      continue;
    }
    // Later lines map to extra applications: line kDefaultActionLines + 1 gives j = 1, the second
    // added program. A missing or null icon falls back to showing the path.
    const size_t j = i - kDefaultActionLines;
    const HICON icon = j < (*data_.icons)[key].size() ? (*data_.icons)[key][j] : nullptr;
    if (icon) {
      actions_.AddItem(lines[i], icon);
    } else {
      actions_.AddPath(c.paths[j]);
    }
  }
  // The model's marked line is both selected and made the only checked item.
  actions_.Select(model_.MarkedLine());
  actions_.SetCheckedOnly(model_.MarkedLine());
  EnableRemove(KeyAppPageModel::RemoveEnabled(model_.MarkedLine()));
}

void CKeyAppPage::FillAssignments() {
  assignments_.ResetContent();
  for (int i = 0; i < kKeyCount; ++i) assignments_.AddLine(model_.AssignmentText(i));
}

void CKeyAppPage::UpdateAssignment(int key) { assignments_.SetLine(key, model_.AssignmentText(key)); }

void CKeyAppPage::EnableRemove(bool enable) const { EnableWindow(GetDlgItem(Handle(), IDC_REMOVE_APP), enable); }

bool CKeyAppPage::OnCommand(int id, int code, HWND) {
  if (id == IDC_KEY_SELECTOR && code == CBN_SELCHANGE) {
    OnKeySelection();
  } else if (id == IDC_ACTION_LIST && code == LBN_SELCHANGE) {
    OnActionSelection();
  } else if (code == BN_CLICKED && id == IDC_ADD_APP) {
    OnAdd();
  } else if (code == BN_CLICKED && id == IDC_REMOVE_APP) {
    OnRemove();
  } else if (code == BN_CLICKED && id == IDC_RESET_KEYS) {
    OnReset();
  } else {
    return false;  // a page never closes itself
  }
  return true;
}

bool CKeyAppPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID == IDC_ACTION_LIST) actions_.DrawItem(item);
      else if (item.CtlID == IDC_KEY_SELECTOR || item.CtlID == IDC_ASSIGNMENTS) assignments_.DrawItem(item);
      else return false;
      result = TRUE;
      return true;
    }
    case WM_PARENTNOTIFY: {
      // Clicks reach the page as WM_PARENTNOTIFY in dialog client coordinates. Returning false in
      // every case lets normal processing continue.
      if (LOWORD(wParam) != WM_LBUTTONDOWN || !actions_.Handle()) return false;
      // The short casts keep negative coordinates negative.
      POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (ChildWindowFromPointEx(Handle(), point, CWP_SKIPINVISIBLE) != actions_.Handle()) return false;
      MapWindowPoints(Handle(), actions_.Handle(), &point, 1);
      // The point is converted into the list's coordinates, and the selection handler runs when
      // the list reports that the click changed a check.
      if (actions_.OnButtonDown(point)) OnActionSelection();
      return false;
    }
    case WM_VKEYTOITEM:
      if (LOWORD(wParam) != VK_SPACE || reinterpret_cast<HWND>(lParam) != actions_.Handle()) return false;
      // Space toggles the check of the focused item.
      actions_.OnSpace();
      result = -1;  // the list's own handling of the key follows
      return true;
    default: return false;
  }
}

void CKeyAppPage::OnKeySelection() {
  // The action list is refilled only when the model reports a different key.
  if (model_.SelectKey(selector_.Selected())) FillActions();
}

void CKeyAppPage::OnActionSelection() {
  EnableRemove(KeyAppPageModel::RemoveEnabled(actions_.Selected()));
  // The assignment line is redrawn only when the model accepts a new marked line.
  if (model_.MarkLine(actions_.GetCheckedIndex())) UpdateAssignment(model_.SelectedKey());
}

void CKeyAppPage::OnAdd() {
  // Beeps and stops when the selected key cannot take another application.
  if (!model_.Selected().CanAddApplication()) {
    MessageBeep(MB_ICONEXCLAMATION);
    return;
  }
  const std::string path = chooser_(Handle());
  if (path.empty()) return;
  const SHFILEINFOA info = ShellInfo(path);
  model_.AddApplication(path, info.szDisplayName);
  (*data_.icons)[model_.SelectedKey()].push_back(info.hIcon);
  if (info.hIcon) added_.insert(info.hIcon);
  if (info.hIcon) {
    actions_.AddItem(info.szDisplayName, info.hIcon);
  } else {
    actions_.AddPath(path);
  }
}

// The model removes the line first; icons and controls change only if it reports a removal. Index
// j places the line among the extra applications, and its icon is erased to keep the vector
// parallel.
void CKeyAppPage::OnRemove() {
  const int line = actions_.Selected();
  const RemovedLine r = model_.RemoveLine(line);
  if (!r.removed) return;
  std::vector<HICON>& icons = (*data_.icons)[model_.SelectedKey()];
  const size_t j = static_cast<size_t>(line - kDefaultActionLines);
  if (j < icons.size()) {
    const HICON icon = icons[j];
    icons.erase(icons.begin() + static_cast<std::ptrdiff_t>(j));
    // The main dialog never held it: it is in neither of its icon sets.
    if (added_.erase(icon)) DestroyIcon(icon);
  }
  actions_.RemoveItem(line);
  actions_.Select(r.markedLine);
  actions_.SetCheckedOnly(r.markedLine);
  // The assignment is redrawn only when the removal changed the key's marked action.
  if (r.assignment) UpdateAssignment(model_.SelectedKey());
  EnableRemove(KeyAppPageModel::RemoveEnabled(r.markedLine));
}

void CKeyAppPage::OnReset() {
  // Reset can touch every key, so the whole assignment list is refilled and Remove is disabled.
  model_.Reset();
  actions_.Select(model_.SelectedKey());
  actions_.SetCheckedOnly(model_.SelectedKey());
  EnableRemove(false);
  FillAssignments();
}
