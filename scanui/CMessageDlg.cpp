/*
 * Builds the message box of the skinned look. OnInit sets the window text, loads the background
 * picture, measures the message and the OK caption, takes a layout from LayoutMessageDialog for
 * the screen size, places the window topmost and creates the OK button. Draw paints a dark fill,
 * the background, a warning icon and the white text at the positions the layout gives; OnDestroy
 * releases the picture.
 */
#include "CMessageDlg.h"

#include "UiEnvironment.h"
#include "UiPictures.h"
#include "ZqStr32.h"

namespace {

// Measures with whatever font is selected in dc.
UiSize TextSize(HDC dc, const std::string& text) {
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  return UiSize{extent.cx, extent.cy};
}

}  // namespace

CMessageDlg::CMessageDlg(const std::string& text, HWND parent, UINT backgroundId)
    : DrawnDialog(523, text, parent), backgroundId_(backgroundId) {}

bool CMessageDlg::OnInit() {
  // The text is painted; as the window's text too, a screen reader (or a
  // program answering the box) can read it.
  SetWindowTextA(Handle(), text_.c_str());
  background_ = LoadPicture(ScanUiEnvironment().resources, backgroundId_);
  // Only a palette picture is kept.
  if (background_ && background_->GetColorCount() == 0) background_.reset();
  const std::string caption = STR_LoadString(2103);
  // Both sizes are measured before the layout is made, because the layout sizes the window and the
  // button from them.
  const HDC dc = GetDC(Handle());
  const UiSize text = TextSize(dc, text_), captionSize = TextSize(dc, caption);
  ReleaseDC(Handle(), dc);
  layout_ = LayoutMessageDialog(text, captionSize,
                                UiSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  const UiRect& w = layout_.window;
  // HWND_TOPMOST keeps the box above other windows; flags 0 let this call both move and resize it.
  SetWindowPos(Handle(), HWND_TOPMOST, w.left, w.top, w.Width(), w.Height(), 0);
  const UiRect& b = layout_.okButton;
  // The button carries IDOK as its id, so its click arrives as the dialog's OK command.
  const HWND ok = CreateWindowExA(0, "BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                  b.left, b.top, b.Width(), b.Height(), Handle(), reinterpret_cast<HMENU>(IDOK),
                                  GetModuleHandleA(nullptr), nullptr);
  SetFocus(ok);
  return false;
}

void CMessageDlg::OnDestroy() { background_.reset(); }

void CMessageDlg::Draw(const OffscreenBitmap& canvas, HDC paintDc) {
  const HDC dc = canvas.Dc();
  // The dark blue fill shows wherever the background picture is missing or does not reach.
  canvas.Fill(RGB(0, 36, 85));
  DrawBackground(background_.get(), canvas, paintDc);
  DrawIcon(dc, layout_.icon.x, layout_.icon.y, LoadIcon(nullptr, IDI_WARNING));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  TextOutA(dc, layout_.text.x, layout_.text.y, text_.c_str(), static_cast<int>(text_.size()));
}
