// Layout of the message dialog and the text rows of the About box.
#pragma once

#include <string>

#include "UiGeometry.h"

struct UiSize {
  int cx = 0, cy = 0;
};

struct MessageLayout {
  UiRect window;      // screen rectangle of the borderless dialog
  UiRect okButton;    // in client coordinates
  UiPoint icon;       // the warning icon, 32 by 32
  UiPoint text;
};

// The message dialog around a text and the OK caption, centred on the screen.
MessageLayout LayoutMessageDialog(UiSize text, UiSize caption, UiSize screen);

// Connection and model rows of the About box: labels and values, all empty
// when the scanner could not be asked.
struct AboutRows {
  std::string connectionLabel, connectionValue, modelLabel, modelValue;
};

struct ScannerFacts {
  std::string connection, model;
};

AboutRows MakeAboutRows(const ScannerFacts* facts, const std::string& connectionLabel, const std::string& modelLabel);

// Left edge of a notice line: centred, or indented when it barely fits.
int NoticeLineX(int textWidth, int width);
