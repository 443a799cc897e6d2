/*
 * Chooses the box by layout: a MessageBoxA captioned with the product title when the standard
 * layout is on, else the modal message dialog.
 */
#include "UiMessages.h"

#include "CMessageDlg.h"
#include "UiEnvironment.h"
#include "ZqStr32.h"

void ShowUiMessage(HWND parent, const std::string& text) {
  const UiEnvironment& environment = ScanUiEnvironment();
  if (environment.standardUi) {
    MessageBoxA(parent, text.c_str(), environment.productTitle.c_str(), MB_OK);
  } else {
    CMessageDlg(text, parent).Run();
  }
}

void ShowUiMessage(HWND parent, int textId) { ShowUiMessage(parent, std::string(STR_LoadString(textId))); }
