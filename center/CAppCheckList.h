// The key page's action list: an owner-drawn list box with a check box, an
// icon and a text per line; one line is marked. The page forwards the
// list's drawing, its clicks (parent notifications) and its keys to it.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

// A program's display name and icon as the shell shows them; the caller
// owns the icon.
SHFILEINFOA ShellInfo(const std::string& path);

class CAppCheckList {
 public:
  // Creates the list (id) over rect of parent; false when it cannot be made.
  bool Create(HWND parent, const RECT& rect, int id);
  HWND Handle() const { return list_; }

  // Adds a line with text and icon (none for a null icon).
  void AddItem(const std::string& text, HICON icon);
  // Adds a line with a program's shell display name and small icon.
  void AddPath(const std::string& path);
  void RemoveItem(int line);
  void ResetContent();
  // The first marked line, 0 when none.
  int GetCheckedIndex() const;
  void SetCheckedOnly(int line);
  int Selected() const;
  void Select(int line) const;

  void DrawItem(const DRAWITEMSTRUCT& item) const;
  // A left button press at a client point of the list: true when it marked
  // a new line (the parent then acts as on a selection change).
  bool OnButtonDown(POINT point);
  // The space bar marks the selected line.
  void OnSpace();

 private:
  struct Line {
    HICON icon = nullptr;
    bool ownIcon = false;
    bool checked = false;
  };
  void AddLine(const std::string& text, const Line& line);
  void FreeIcon(const Line& line) const;

  HWND list_ = nullptr;
  std::vector<Line> lines_;
};
