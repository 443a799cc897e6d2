// The settings dialog (139): a tab control with the key-applications page,
// the printer and fax page and, in the plain layout, the e-mail page. OK
// stores the printer, fax and e-mail choices; the key page edits the
// working copy of the key configurations that the main dialog takes after OK.
#pragma once

#include <memory>
#include <vector>

#include "CDrvPage.h"
#include "CKeyAppPage.h"
#include "CMailClientPage.h"
#include "Dialog.h"
#include "HelpFile.h"
#include "ProfileStore.h"
#include "SettingsSheetModel.h"

struct SettingsSheetData {
  KeyPageData keyPage;
  ProfileStore* profile = nullptr;
  bool plainLayout = true;  // the main dialog's layout: the e-mail page only in the plain one
  PrinterList printers = SpoolerPrinterList();
  HelpFile* help = nullptr;  // the program's help; none: the file beside the program
};

class CSettingsSheet : public Dialog {
 public:
  CSettingsSheet(HINSTANCE resources, SettingsSheetData data);
  ~CSettingsSheet() override;

  const std::vector<SettingsTab>& Tabs() const { return tabs_; }
  // The page of tab index, null past the tabs.
  Dialog* Page(int index) const;
  CKeyAppPage* KeyPage() const { return keyPage_.get(); }
  CDrvPage* PrinterPage() const { return drvPage_.get(); }
  CMailClientPage* MailPage() const { return mailPage_.get(); }

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void OnDestroy() override;

 private:
  Dialog* MakePage(SettingsPage page, const SettingsChoices& stored);
  void ShowPage(int index, bool show) const;
  void OnOk();
  void ShowHelp();

  HINSTANCE resources_;
  SettingsSheetData data_;
  int showKeyPage_ = 1;
  std::vector<SettingsTab> tabs_;
  std::unique_ptr<CKeyAppPage> keyPage_;
  std::unique_ptr<CDrvPage> drvPage_;
  std::unique_ptr<CMailClientPage> mailPage_;
  std::unique_ptr<HelpFile> ownHelp_;
};
