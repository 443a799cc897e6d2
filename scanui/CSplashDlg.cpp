/*
 * Shows a self-deleting modeless splash window. OnInit loads the splash picture from the OEM
 * library, sizes the window to the picture and centres it on the screen. Draw paints the picture
 * and the optional text, and OnDestroy drops the picture before handing the resource back.
 */
#include "CSplashDlg.h"

#include "UiEnvironment.h"
#include "zqoem32.h"

namespace {
constexpr int kSplashPicture = 2000;
}

CSplashDlg::CSplashDlg(const std::string& text, HWND parent)
    : DrawnDialog(122, text, parent) {
  // With self-deletion on, the object goes with its window, so callers must not use it after the
  // window closes.
  SetSelfDeleting(true);
}

HWND CSplashDlg::Show() {
  const HWND hwnd = CreateModeless(parent_);
  // SW_SHOWNOACTIVATE leaves the focus with the window that had it.
  if (hwnd) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  return hwnd;
}

bool CSplashDlg::OnInit() {
  const void* data = OEM_GetBmpRes(kSplashPicture);
  if (data) {
    picture_ = std::make_unique<CUiDib>(data);
    if (!picture_->Prepare()) picture_.reset();
  }
  RECT window{};
  GetWindowRect(Handle(), &window);
  SIZE size{window.right - window.left, window.bottom - window.top};
  // Without a usable picture, the window keeps its template size but is still centred.
  if (picture_) size = picture_->GetSize();
  // A 400×300 picture on a 1024×768 screen is placed at (312, 234).
  SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void CSplashDlg::OnDestroy() {
  // The CUiDib is released first, because it was made from the OEM resource freed next.
  picture_.reset();
  OEM_FreeBmpRes(kSplashPicture);
}

void CSplashDlg::Draw(const OffscreenBitmap& canvas, HDC paintDc) {
  canvas.Fill(RGB(255, 255, 255));
  DrawBackground(picture_.get(), canvas, paintDc);
  if (text_.empty()) return;
  const HFONT font = CreateFontA(17, 10, 0, 0, FW_SEMIBOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "System");
  const HGDIOBJ old = SelectObject(canvas.Dc(), font);
  SetBkMode(canvas.Dc(), TRANSPARENT);
  SetTextColor(canvas.Dc(), RGB(0, 0, 0));
  // Drawn at the fixed point (180, 70), transparent over the picture.
  TextOutA(canvas.Dc(), 180, 70, text_.c_str(), static_cast<int>(text_.size()));
  DeleteObject(SelectObject(canvas.Dc(), old));
}
