/*
 * A modeless debug dialog that shows the key poller's properties and lets the user edit them.
 * OnInit fills every field from the shared PollProperties, creates the scan-line view over a
 * placeholder frame, and loads the two marker bitmaps. Refresh, TraceLine and ShowKey are then
 * called from outside while the window exists; each returns early once it is gone. Button clicks
 * first pass the six edit fields through TakeFields, which reads and checks them and acts only if
 * every one is valid. OnDestroy releases the view, and the destructor deletes the bitmaps.
 */
#include "CDebugDlg.h"

#include <commctrl.h>

#include "CenterResources.h"

CDebugDlg::CDebugDlg(HINSTANCE resources, PollProperties& poll, InvokeAppSwitch invokeApp)
    : Dialog(resources, IDD_DEBUG), resources_(resources), poll_(poll), invokeApp_(std::move(invokeApp)) {}

CDebugDlg::~CDebugDlg() {
  // The window is destroyed before the bitmaps are deleted, so the marker statics no longer show
  // them when DeleteObject runs.
  if (Handle()) DestroyWindow(Handle());
  for (HBITMAP b : {plain_, marked_}) {
    if (b) DeleteObject(b);
  }
}

bool CDebugDlg::OnInit() {
  // The dialog is kept above other windows; the zero position and size are ignored because of
  // SWP_NOMOVE and SWP_NOSIZE.
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  FillFields();
  RECT frame{};
  GetWindowRect(GetDlgItem(Handle(), IDC_SCAN_LINE_FRAME), &frame);
  // The placeholder frame's screen rectangle is converted to dialog client coordinates; passing
  // the RECT as two POINTs converts both corners.
  MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&frame), 2);
  view_ = std::make_unique<CScanLineWnd>(poll_);
  // If creation fails, view_ stays null, and Refresh, View and OnDestroy all allow for that.
  if (!view_->Create(Handle(), frame)) view_.reset();
  EnableWindow(GetDlgItem(Handle(), IDC_OPTIMIZE_KEY_POS), FALSE);
  ShowInvokeApp();
  // The bitmaps are loaded before ShowMarkers, which hands one of them to each marker static.
  plain_ = LoadBitmapA(resources_, MAKEINTRESOURCEA(IDB_KEY_MARKER));
  marked_ = LoadBitmapA(resources_, MAKEINTRESOURCEA(IDB_KEY_MARKER_ON));
  ShowMarkers();
  return true;
}

void CDebugDlg::SetText(int id, const std::string& text) const { SetDlgItemTextA(Handle(), id, text.c_str()); }

// SetDlgItemInt is called with the signed flag, so the bit-preserving cast to UINT still shows
// negative values with a minus sign.
void CDebugDlg::SetNumber(int id, int value) const { SetDlgItemInt(Handle(), id, static_cast<UINT>(value), TRUE); }

void CDebugDlg::FillFields() {
  for (const PollField& f : PollFields()) {
    const int value = poll_.Get(f.property);
    SetNumber(f.control, value);
    const HWND spin = GetDlgItem(Handle(), f.spin);
    // UDM_SETRANGE32 takes the lower limit in wParam and the upper limit in lParam, so each spin
    // runs from spinMinimum to maximum.
    SendMessageA(spin, UDM_SETRANGE32, static_cast<WPARAM>(f.spinMinimum), static_cast<LPARAM>(f.maximum));
    SendMessageA(spin, UDM_SETPOS32, 0, static_cast<LPARAM>(value));
    SendDlgItemMessageA(Handle(), f.control, EM_SETREADONLY, f.readOnly, 0);
    // A read-only field also gets its spin control disabled, so arrows cannot change it either.
    EnableWindow(spin, !f.readOnly);
  }
  // The first fill uses StartModeText, whereas Refresh uses RefreshModeText for the same mode.
  SetText(IDC_CONNECT_MODE, StartModeText(poll_.ConnectMode()));
  SetText(IDC_CONNECT_ADDR, AddressText(poll_.ConnectAddress()));
  SetNumber(IDC_MOTOR_POS, poll_.MotorPosition());
  ShowKeyPositions();
  for (int k = 0; k < kKeyCount; ++k) {
    // The default positions are cached here and written only during this fill; Refresh does not
    // update them.
    defaultPositions_[k] = poll_.DefaultKeyPosition(k);
    SetNumber(IDC_DEFAULT_KEY_POS0 + k, defaultPositions_[k]);
  }
}

void CDebugDlg::ShowKeyPositions() {
  for (int k = 0; k < kKeyCount; ++k) SetNumber(IDC_KEY_POS0 + k, poll_.KeyPosition(k));
}

void CDebugDlg::ShowMarkers() {
  for (int k = 0; k < kKeyCount; ++k) {
    SendDlgItemMessageA(Handle(), IDC_KEY_MARKER0 + k, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(markers_.Marked(k) ? marked_ : plain_));
  }
}

// Does nothing once the dialog is closed. Trailing CR and LF characters are stripped so that a
// line such as "Execute 2 x\n" appears as one clean list entry.
void CDebugDlg::TraceLine(const std::string& text) {
  if (!Handle()) return;
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  const HWND list = GetDlgItem(Handle(), IDC_EVENT_LIST);
  LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  // LB_ADDSTRING returns a negative error code when the add fails.
  if (index < 0) return;
  // When the count passes kEventListLines, the oldest entry at index 0 is deleted, so the new
  // line's index moves down by one. For example, with a limit of 100 and a new line at index 100,
  // the line ends up at index 99.
  if (SendMessageA(list, LB_GETCOUNT, 0, 0) > kEventListLines) {
    SendMessageA(list, LB_DELETESTRING, 0, 0);
    --index;
  }
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CDebugDlg::ShowInvokeApp() const {
  // A missing get callback shows the box as unchecked.
  CheckDlgButton(Handle(), IDC_INVOKE_APP, invokeApp_.get && invokeApp_.get() ? BST_CHECKED : BST_UNCHECKED);
}

// Only the live values are rewritten: the view, connect mode, address, motor position and key
// positions. The editable fields and default positions are left alone, so edits the user has typed
// but not applied survive a refresh.
void CDebugDlg::Refresh() {
  if (!Handle()) return;
  if (view_) view_->Invalidate();
  SetText(IDC_CONNECT_MODE, RefreshModeText(poll_.ConnectMode()));
  SetText(IDC_CONNECT_ADDR, AddressText(poll_.ConnectAddress()));
  SetNumber(IDC_MOTOR_POS, poll_.MotorPosition());
  ShowKeyPositions();
}

void CDebugDlg::ShowKey(int key) {
  // The markers are redrawn only when markers_.Show reports that something changed.
  if (Handle() && markers_.Show(key)) ShowMarkers();
}

// Each field is read as a signed integer. A field whose text is not a number leaves its entry
// unwritten, and FirstBadField then judges it together with the range checks. FirstBadField
// returns a negative index when every field passes.
std::optional<FieldValues> CDebugDlg::TakeFields() {
  FieldValues values;
  for (int i = 0; i < kPollPropertyCount; ++i) {
    BOOL ok = FALSE;
    const int value = static_cast<int>(GetDlgItemInt(Handle(), PollFields()[i].control, &ok, TRUE));
    if (ok) values[i] = value;
  }
  const int bad = FirstBadField(values);
  if (bad < 0) return values;
  const HWND field = GetDlgItem(Handle(), PollFields()[bad].control);
  SetFocus(field);
  // Selecting the whole text means the user's next keystrokes replace the bad value.
  SendMessageA(field, EM_SETSEL, 0, -1);
  MessageBeep(MB_ICONEXCLAMATION);
  return std::nullopt;
}

bool CDebugDlg::OnCommand(int id, int code, HWND control) {
  if (code != BN_CLICKED) return false;
  // The check state is read before the switch; it only matters for the check buttons.
  const bool checked = IsDlgButtonChecked(Handle(), id) == BST_CHECKED;
  switch (id) {
    case IDC_APPLY:
      if (const auto values = TakeFields()) ApplyFields(poll_, *values);
      return true;
    case IDC_OPTIMIZE_KEY_POS:
      // Here the fields are only validated, not applied. The button's check state is passed on as
      // 1 or 0.
      if (TakeFields()) poll_.OptimizeKeyPositions(checked ? 1 : 0);
      return true;
    case IDC_RESET_KEY_POS:
      poll_.ResetKeyPositions();
      ShowKeyPositions();
      return true;
    case IDC_INVOKE_APP:
      // When a field is bad or set is missing, the switch is not changed. The following
      // ShowInvokeApp then rereads get, so the box always reverts to the main dialog's actual
      // value.
      if (TakeFields() && invokeApp_.set) invokeApp_.set(checked);
      ShowInvokeApp();  // unchanged when a field is bad
      return true;
    case IDC_RESET_EVENTS: SendDlgItemMessageA(Handle(), IDC_EVENT_LIST, LB_RESETCONTENT, 0, 0); return true;
    default: return Dialog::OnCommand(id, code, control);
  }
}

void CDebugDlg::OnDestroy() {
  // The child view is destroyed while the dialog window still exists, then its object is freed.
  if (view_) view_->Destroy();
  view_.reset();
}
