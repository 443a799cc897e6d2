// The scan dialog's popup menus: plain menus with check marks in the
// standard look, owner-drawn items on the skin's menu pictures in the
// skinned look.
#include <algorithm>

#include "CPreviewWnd.h"
#include "CScanDlg.h"
#include "CSkinStore.h"
#include "UiEnvironment.h"
#include "UiRects.h"
#include "ZqStr32.h"

using namespace menu_ids;

namespace {

// Icon resource used as the check mark in skinned menus.
constexpr UINT kCheckIcon = 516;

// Pixel width of the text in the DC's current font.
int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// Width of the widest text; 0 for an empty list.
int Widest(HDC dc, const std::vector<std::string>& texts) {
  int widest = 0;
  for (const std::string& text : texts) widest = std::max(widest, TextWidth(dc, text));
  return widest;
}

// Width of a skin rect.
int SkinWidth(UINT id) {
  const RECT place = SkinRect(id);
  return place.right - place.left;
}

}  // namespace

// lastMenu_ is stored even when menus are not tracked, because DrawItem looks entries up there. In
// the skinned look each item is owner-drawn, with its index k as item data, and separators become
// disabled items. The tracked menu is destroyed after the modal call returns.
void CScanDlg::ShowPopup(const std::vector<MenuItem>& items) {
  lastMenu_ = items;
  if (!trackMenus_) return;
  const HMENU menu = CreatePopupMenu();
  for (size_t k = 0; k < items.size(); ++k) {
    const MenuItem& item = items[k];
    if (!standard_) {
      AppendMenuA(menu, MF_OWNERDRAW | (item.separator ? MF_DISABLED : 0), item.id,
                  reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(k)));
    } else if (item.separator) {
      AppendMenuA(menu, MF_SEPARATOR, item.id, nullptr);
    } else {
      AppendMenuA(menu, MF_STRING | (item.checked ? MF_CHECKED : 0), item.id, item.text.c_str());
    }
  }
  POINT cursor;
  GetCursorPos(&cursor);
  TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, 0, Handle(), nullptr);
  DestroyMenu(menu);
}

// Only menu items are handled. Measuring uses the dialog's font, and each call measures every name
// list, then lets MenuItemWidth pick by item id.
bool CScanDlg::MeasureItem(MEASUREITEMSTRUCT& item) {
  if (item.CtlType != ODT_MENU) return false;
  const HDC dc = GetDC(Handle());
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0)));
  MenuWidths widths;
  widths.paperPicture = SkinWidth(2044);
  widths.modePicture = SkinWidth(2000);
  widths.widestPaperName = Widest(dc, Names(2115));
  widths.widestResolutionName = Widest(dc, Names(2114));
  widths.widestQualityName = Widest(dc, {STR_LoadString(2303), STR_LoadString(2304)});
  std::vector<std::string> others{STR_LoadString(2108), STR_LoadString(2116)};
  for (const SavedSetting& setting : data_.saved.Settings()) others.push_back(setting.name);
  widths.widestOtherName = Widest(dc, others);
  ReleaseDC(Handle(), dc);
  item.itemWidth = static_cast<UINT>(MenuItemWidth(item.itemID, widths));
  item.itemHeight = static_cast<UINT>(MenuItemHeight(item.itemID, GetSystemMetrics(SM_CYMENU)));
  return true;
}

// The entry is found through the item data index. An index outside lastMenu_ falls back to an
// entry that carries only the id.
bool CScanDlg::DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_MENU) return false;
  const size_t index = static_cast<size_t>(item.itemData);
  const MenuItem entry = index < lastMenu_.size() ? lastMenu_[index] : MenuItem{item.itemID};
  const HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  const MenuItemKind kind = KindOfMenuItem(entry.id);
  const auto picture = [this](UINT id, size_t state) { return skins_ ? skins_->Picture(id, state) : nullptr; };
  if (kind == MenuItemKind::kSeparator) {
    if (CUiDib* line = picture(2082, 0)) line->Draw(dc, POINT{0, 0}, r, false);
    return true;
  }
  // Background picture state 0 is used when the item is selected and 1 otherwise. Text is drawn
  // white over it.
  if (CUiDib* back = picture(2081, (item.itemState & ODS_SELECTED) ? 0 : 1)) back->Draw(dc, POINT{0, 0}, r, false);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const HICON check = LoadIconA(ScanUiEnvironment().resources, MAKEINTRESOURCEA(kCheckIcon));
  const int height = r.bottom - r.top;
  RECT text = r;
  switch (kind) {
    case MenuItemKind::kPaper: {
      const bool autoEdge = entry.id == kAutoEdge;
      // The paper picture index is id - kFirstPaper. It is centred vertically 12 px from the left
      // edge; for example, height 20 and picture height 16 give a top of r.top + 2. The text
      // starts 4 px to its right.
      if (CUiDib* size = picture(2040, entry.id - kFirstPaper)) {
        const SIZE s = size->GetSize();
        const RECT place{r.left + 12, r.top + (height - s.cy) / 2, r.left + 12 + s.cx, r.top + (height - s.cy) / 2 + s.cy};
        size->Draw(dc, POINT{0, 0}, place, false);
        text.left = place.right + 4;
      }
      // The check is drawn only on the auto-edge item, and only while auto-edge is on.
      if (autoEdge && preview_ && preview_->AutoEdge() && check) DrawIcon(dc, r.left - 10, r.top - 7, check);
      break;
    }
    // Mode items are drawn as a centred picture with no text.
    case MenuItemKind::kMode: {
      if (CUiDib* mode = picture(2000, entry.id - kFirstMode)) {
        const SIZE s = mode->GetSize();
        const int left = r.left + (r.right - r.left - s.cx) / 2, top = r.top + (height - s.cy) / 2;
        mode->Draw(dc, POINT{0, 0}, RECT{left, top, left + s.cx, top + s.cy}, false);
      }
      return true;
    }
    // Quality items draw the check when marked and indent the text by 16 px.
    case MenuItemKind::kQuality:
      if (entry.checked && check) DrawIcon(dc, r.left - 10, r.top, check);
      text.left = r.left + 16;
      break;
    default:
      text.left = r.left + 8;
      break;
  }
  DrawTextA(dc, entry.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  return true;
}
