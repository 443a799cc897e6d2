/*
 * Routes the key selector's lines through combo-box messages instead of list-box ones, so the base
 * class's attaching and drawing work unchanged.
 */
#include "CKeyColorCombo.h"

void CKeyColorCombo::SetLineHeight(int height) const {
  SendMessageA(control_, CB_SETITEMHEIGHT, 0, height);
  // Index 0 sets the list lines' height and -1 the selection field's, so both match the drawn
  // lines.
  SendMessageA(control_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

void CKeyColorCombo::AddLine(const std::string& text) const {
  SendMessageA(control_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CKeyColorCombo::ResetContent() const { SendMessageA(control_, CB_RESETCONTENT, 0, 0); }

void CKeyColorCombo::Select(int line) const { SendMessageA(control_, CB_SETCURSEL, static_cast<WPARAM>(line), 0); }

int CKeyColorCombo::Selected() const { return static_cast<int>(SendMessageA(control_, CB_GETCURSEL, 0, 0)); }
