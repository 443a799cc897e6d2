// The scan dialog's controls in its two looks: captions and toolbar pictures
// of the standard template, skin buttons with outlines and tooltips in the
// skinned look, and the skinned resolution digits.
#include "CScanDlg.h"
#include "CSkinStore.h"
#include "ScanDialogLayout.h"
#include "ScanDialogTexts.h"
#include "UiEnvironment.h"
#include "UiPictures.h"
#include "UiRects.h"
#include "ZqStr32.h"
#include "zqoem32.h"

using namespace scan_ids;

namespace {

// Pairs a control id with the text id of its caption in the standard look.
struct Caption {
  UINT id;
  int textId;
};
constexpr Caption kStandardCaptions[] = {{2060, 2050}, {2031, 2051}, {2030, 2052}, {2032, 2072}, {2033, 2106},
                                         {2010, 2053}, {2011, 2054}, {2012, 2055}, {2013, 2056}, {1084, 2057},
                                         {1085, 2015}, {2061, 2058}};

// A toolbar button: its id, the frame control whose rect places it, four pictures, and its tooltip
// text id.
struct Tool {
  UINT id, frame;
  UINT pictures[4];
  int tipId;
};
constexpr Tool kToolbar[] = {{2053, 1086, {564, 563, 565, 562}, 2024}, {2055, 1087, {576, 575, 577, 574}, 2023},
                             {2056, 1091, {581, 580, 582, 579}, 2302}, {2050, 1088, {572, 571, 573, 570}, 2035},
                             {2051, 1089, {560, 559, 561, 569}, 2025}, {2052, 1090, {568, 567, 558, 566}, 2026}};

// A control of the skinned look, with its tooltip text id and its button kind.
struct SkinControl {
  UINT id;
  int tipId;  // 0: none
  int kind;
};
constexpr SkinControl kSkinControls[] = {
    {2055, 2023, kKindToggle}, {2053, 2024, kKindToggle}, {2051, 2025, kKindHighlight}, {2052, 2026, kKindHighlight},
    {2050, 2035, kKindHighlight}, {2056, 2302, kKindHighlight}, {2062, 2036, kKindHighlight}, {2060, 2050, kKindToggle},
    {2031, 2051, kKindHighlight}, {2030, 2052, kKindHighlight}, {2032, 2072, kKindHighlight}, {2010, 2053, kKindHighlight},
    {2011, 2054, kKindHighlight}, {2012, 2055, kKindHighlight}, {2013, 2056, kKindHighlight}, {2004, 2057, kKindHighlight},
    {2020, 2015, kKindHighlight}, {2061, 2058, kKindHighlight}, {4013, 2037, kKindHighlight}, {4014, 2037, kKindHighlight},
    {2033, 0, kKindHighlight}};

}  // namespace

// Both looks end the same way: the area tool is down, and the current mode and resolution are
// drawn.
void CScanDlg::MakeControls() {
  if (standard_)
    MakeStandardControls();
  else
    MakeSkinnedControls();
  SetButtonDown(kAreaTool, true);
  ShowScanMode(scanModeShown_);
  ShowResolution(resolutionShown_);
}

// Both unit buttons are created in the rect of frame 1067, so they overlap; only inches is visible
// at first. Each one then gets the dialog's own font.
void CScanDlg::MakeStandardControls() {
  const RECT units = FrameRect(Handle(), 1067);
  for (UINT id : {kInches, kCentimetres}) {
    CreateWindowExA(0, "BUTTON", id == kInches ? "in" : "cm",
                    WS_CHILD | BS_PUSHBUTTON | (id == kInches ? WS_VISIBLE : 0), units.left, units.top,
                    units.right - units.left, units.bottom - units.top, Handle(),
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ScanUiEnvironment().resources, nullptr);
  }
  if (const HWND font = Handle())
    for (UINT id : {kInches, kCentimetres})
      SendDlgItemMessageA(font, static_cast<int>(id), WM_SETFONT, SendMessageA(font, WM_GETFONT, 0, 0), FALSE);
  for (const Caption& caption : kStandardCaptions)
    SetDlgItemTextA(Handle(), static_cast<int>(caption.id), STR_LoadString(caption.textId));
  // The standard close button shows "X", and Stop stays hidden until a scan shows it.
  SetDlgItemTextA(Handle(), kClose, "X");
  ShowControl(kStop, false);
  MakeToolbar();
}

void CScanDlg::MakeToolbar() {
  // Reserving the full size first means push_back never reallocates, so the
  // &toolbarPictures_.back() pointer given to each earlier button stays valid.
  toolbarPictures_.clear();
  toolbarPictures_.reserve(std::size(kToolbar));
  for (const Tool& tool : kToolbar) {
    PictureList pictures;
    for (UINT id : tool.pictures) pictures.push_back(LoadPicture(ScanUiEnvironment().resources, id));
    toolbarPictures_.push_back(std::move(pictures));
    // The area and zoom tools are toggle buttons, and the others highlight. Each button is placed
    // inside its frame's rect.
    auto* button = new CSkinButton(&toolbarPictures_.back(), tool.id == kAreaTool || tool.id == kZoomTool ? kKindToggle
                                                                                                          : kKindHighlight,
                                   true);
    // A button whose creation fails is skipped and is not recorded in skinButtons_.
    if (!button->CreateButton(Handle(), ToRect(ButtonInFrame(FromRect(FrameRect(Handle(), tool.frame)))), tool.id))
      continue;
    button->SetTipText(STR_LoadString(tool.tipId));
    skinButtons_[tool.id] = button;
  }
}

void CScanDlg::MakeSkinnedControls() {
  for (const SkinControl& control : kSkinControls) {
    // Button states come from the skin store, or are null when there is none.
    auto* button = new CSkinButton(skins_ ? skins_->GetStates(control.id) : nullptr, control.kind, false);
    if (!button->CreateButton(Handle(), SkinRect(control.id), control.id)) continue;
    SetWindowTextA(button->Handle(), "bitmap button");
    if (control.tipId) button->SetTipText(STR_LoadString(control.tipId));
    skinButtons_[control.id] = button;
  }
  // The about button gets up to three pictures from OEM resources. ownPictures_ owns them so they
  // outlive the button's use, and any missing resource leaves its slot null.
  if (skinButtons_.count(kAbout)) {
    std::array<CUiDib*, 5> about{};
    for (int k = 0; k < 3; ++k) {
      if (const void* picture = OEM_GetBmpRes(2001 + k)) {
        ownPictures_.push_back(std::make_unique<CUiDib>(picture));
        ownPictures_.back()->Prepare();
        about[k] = ownPictures_.back().get();
      }
    }
    skinButtons_[kAbout]->SetPictures(about);
  }
  // Centimetres starts hidden and Stop is hidden; quality is enabled according to qualityEnabled_.
  ShowControl(kCentimetres, false);
  ShowControl(kStop, false);
  EnableControl(kQuality, qualityEnabled_);
  MakeResolutionDigits();
}

// Digit width comes from the first digit picture, or 9 when there is no skin. The button keeps
// pointers to digitPictures_ and digitPlaces_, so both members must stay in place for the button's
// life.
void CScanDlg::MakeResolutionDigits() {
  const auto button = skinButtons_.find(kResolution);
  if (button == skinButtons_.end()) return;
  const RECT area = SkinRect(2025);
  const CUiDib* digit = skins_ ? skins_->Picture(2025, 0) : nullptr;
  const int width = digit ? digit->GetSize().cx : 9;
  digitPlaces_.clear();
  for (const UiRect& place :
       ResolutionDigitPlaces(ScanUiEnvironment().specialEdition, digitCount_, FromRect(area), width))
    digitPlaces_.push_back(ToRect(place));
  button->second->SetOverlayPointers(&digitPictures_, &digitPlaces_);
}
