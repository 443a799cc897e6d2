// The key page's key selector: an owner-drawn combo box whose lines are
// drawn like the assignment list's, with the key's colour swatch.
#pragma once

#include "CKeyColorList.h"

class CKeyColorCombo : public CKeyColorList {
 public:
  void AddLine(const std::string& text) const override;
  void ResetContent() const override;
  void Select(int line) const;
  int Selected() const;

 protected:
  void SetLineHeight(int height) const override;
};
