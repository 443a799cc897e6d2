// What the save and manager dialogs of the saved settings share: the skin's
// picture 2080 under a label in the skinned look, the label above a control,
// and moving the dialog by dragging its surface.
#pragma once

#include <string>

#include "Dialog.h"
#include "SavedSettingsContext.h"

class SettingsDialog : public Dialog {
 public:
  SettingsDialog(UINT templateId, SavedSettingsContext& context, int labelTextId, int labelControl, int labelGap);

 protected:
  bool OnEraseBackground(HDC dc) override;
  bool OnPaint() override;
  bool OnLButtonDown(UINT flags, POINT point) override;
  bool OnMouseMove(UINT flags, POINT point) override;
  bool OnLButtonUp(UINT flags, POINT point) override;
  bool Ask(const std::string& question);
  void Tell(int textId);

  SavedSettingsContext& context_;

 private:
  int labelTextId_, labelControl_, labelGap_;
  bool dragging_ = false;
  POINT dragFrom_{};
};
