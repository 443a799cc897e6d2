/*
 * Base of the saved-settings dialogs. In the skinned look it paints skin picture 2080 as the
 * background, and it draws a label above one control. It moves the dialog when it is dragged by
 * its client area, and it passes questions and messages to the context's callbacks or to its own
 * boxes.
 */
#include "SettingsDialog.h"

#include "CMessageDlg.h"
#include "CSkinStore.h"
#include "UiEnvironment.h"
#include "ZqStr32.h"

SettingsDialog::SettingsDialog(UINT templateId, SavedSettingsContext& context, int labelTextId, int labelControl,
                               int labelGap)
    : Dialog(ScanUiEnvironment().resources, templateId),
      context_(context),
      labelTextId_(labelTextId),
      labelControl_(labelControl),
      labelGap_(labelGap) {}

bool SettingsDialog::OnEraseBackground(HDC dc) {
  const UiEnvironment& environment = ScanUiEnvironment();
  const CUiDib* picture = environment.skins ? environment.skins->Picture(2080, 0) : nullptr;
  // Returning false leaves erasing to the default, in the standard look or when the skin lacks the
  // picture.
  if (environment.standardUi || !picture) return false;
  const RECT client = ClientRect();
  const HPALETTE old = SelectPalette(dc, picture->GetPalette(), FALSE);
  RealizePalette(dc);
  picture->Draw(dc, POINT{0, 0}, client, false);
  if (old) SelectPalette(dc, old, FALSE);
  return true;
}

bool SettingsDialog::OnPaint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(Handle(), &paint);
  RECT control{};
  GetWindowRect(GetDlgItem(Handle(), labelControl_), &control);
  // The control's screen rectangle is mapped to client coordinates as two points.
  MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&control), 2);
  const std::string label = STR_LoadString(labelTextId_);
  const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, label.c_str(), static_cast<int>(label.size()), &size);
  SetBkMode(dc, TRANSPARENT);
  // Only text 2107 in the skinned look is drawn white; every other label is black.
  const bool white = !ScanUiEnvironment().standardUi && labelTextId_ == 2107;
  SetTextColor(dc, white ? RGB(255, 255, 255) : RGB(0, 0, 0));
  // The label starts 4 pixels right of the control's left edge and sits its text height plus
  // labelGap_ above the control's top.
  TextOutA(dc, control.left + 4, control.top - size.cy - labelGap_, label.c_str(), static_cast<int>(label.size()));
  SelectObject(dc, oldFont);
  EndPaint(Handle(), &paint);
  return true;
}

bool SettingsDialog::OnLButtonDown(UINT, POINT) {
  dragging_ = true;
  // Screen coordinates are used because the window moves under the cursor, which would shift any
  // client-relative point.
  GetCursorPos(&dragFrom_);
  CaptureMouse();
  return true;
}

bool SettingsDialog::OnMouseMove(UINT, POINT) {
  if (!dragging_) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT place{};
  GetWindowRect(Handle(), &place);
  // Example: the cursor moves from (100, 100) to (105, 98), so the window moves by +5 and -2;
  // dragFrom_ is then updated so the steps add up.
  SetWindowPos(Handle(), nullptr, place.left + cursor.x - dragFrom_.x, place.top + cursor.y - dragFrom_.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  dragFrom_ = cursor;
  return true;
}

bool SettingsDialog::OnLButtonUp(UINT, POINT) {
  if (!dragging_) return false;
  dragging_ = false;
  ReleaseCapture();
  return true;
}

bool SettingsDialog::Ask(const std::string& question) {
  if (context_.ask) return context_.ask(Handle(), question);
  // Modal to this dialog: no second OK can come while it is open.
  return MessageBoxA(Handle(), question.c_str(), ScanUiEnvironment().productTitle.c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The context's callback comes first, then a plain message box in the standard look, then the
// skinned message dialog.
void SettingsDialog::Tell(int textId) {
  const std::string text = STR_LoadString(textId);
  if (context_.tell) {
    context_.tell(Handle(), text);
  } else if (ScanUiEnvironment().standardUi) {
    MessageBoxA(Handle(), text.c_str(), ScanUiEnvironment().productTitle.c_str(), MB_OK);
  } else {
    CMessageDlg(text, Handle()).Run();
  }
}
