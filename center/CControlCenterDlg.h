// The control center's main dialog (102): six key buttons, the polling
// switch, the settings button, the status bar and the tray icon. Its logic
// lives in the models; the dialog builds the windows and shows the state.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CAppCheckList.h"
#include "CDebugDlg.h"
#include "CKeyActionDispatcher.h"
#include "CKeyButton.h"
#include "CKeyImage.h"
#include "CNoticeDlg.h"
#include "CScanStatusBar.h"
#include "CScanningDlg.h"
#include "CSettingsSheet.h"
#include "CenterPorts.h"
#include "CenterSettings.h"
#include "CenterTrace.h"
#include "DefaultKey.h"
#include "Dialog.h"
#include "ExtraOcrApp.h"
#include "HelpFile.h"
#include "IniProfileStore.h"
#include "KeyActionConfig.h"
#include "KeyJobRunner.h"
#include "KeyJobs.h"
#include "NimboOem.h"
#include "PollEventController.h"
#include "TrayIcon.h"
#include "Win32ActionSystem.h"

class CControlCenterDlg : public Dialog, private CenterView, private KeyActions {
 public:
  // poll: the key poller to drive; null for ZqPoll.dll, set up with the
  // dialog's window. displayBits: the screen depth for the key pictures, 0
  // to ask the display. jobs: the copy, fax and e-mail jobs of the keys;
  // without them the dialog runs its own over the driver, the spooler and mail.
  CControlCenterDlg(HINSTANCE resources, const std::string& profilePath, PollPort* poll = nullptr,
                    int displayBits = 0, KeyJobs* jobs = nullptr);
  ~CControlCenterDlg() override;

  // Simple MAPI for the e-mail jobs (null: not available). Before DoModal.
  void UseMapi(const MapiEntries* mapi) { mapi_ = mapi; }

  // Chooses the layout instead of the OEM library's attribute (pictures).
  void ForceLayout(bool plain) { forcedLayout_ = plain ? 1 : 0; }

  PollEventController& Controller() { return *controller_; }
  const CScanStatusBar* StatusBar() const { return statusBar_.get(); }
  const CenterTrace& Trace() const { return trace_; }
  bool PlainLayout() const { return plain_; }
  int Language() const { return language_; }
  const std::string& VersionText() const { return versionText_; }
  const std::array<KeyActionConfig, kKeyCount>& KeyConfigs() const { return configs_; }
  const std::array<DefaultKey, kKeyCount>& DefaultKeys() const { return keys_; }
  HICON DefaultKeyIcon(int key) const { return pictures_[key].icon; }
  UINT RegisteredMessage(int which) const { return messages_[which]; }
  // A file dropped on key button controlId: a new extra application of the key.
  void AddDroppedApplication(const std::string& path, int controlId);
  // The key poller's properties for the debug dialog instead of ZqPoll.dll's,
  // and the printers for the settings dialog instead of the spooler's.
  void UseDebugPoll(PollProperties* poll) { debugPoll_ = poll; }
  void UsePrinters(PrinterList printers) { printers_ = std::move(printers); }
  // The help that Help and F1 open instead of the file beside the program in
  // the system's help viewer.
  void UseHelp(std::unique_ptr<HelpFile> help) { help_ = std::move(help); }
  // The shell's name and icon of the extra applications at start-up.
  void UseShellInfo(std::function<SHFILEINFOA(const std::string&)> lookup) { shellInfo_ = std::move(lookup); }
  // The open debug dialog, null when there is none.
  CDebugDlg* DebugDialog() const { return debug_ && debug_->IsOpen() ? debug_.get() : nullptr; }

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  struct KeyPictures {
    std::unique_ptr<CKeyImage> picture[4];
    HICON icon = nullptr;
  };

  void BuildVersionText();
  void InitPolling();
  void SetTitle();
  void LoadDefaultKeys();
  void LoadKeyConfig();
  void CreateKeyButtons();
  void LoadIcons();
  void LayoutDialog();
  void LayoutPlain();
  void LayoutSkinned();
  void CreateStatusBar();
  void DetectLanguage();
  void LoadExtraOcr();
  void CreateDispatcher();
  void CreateToolTips();
  void OnTrayNotify(LPARAM event);
  void OnTrayMenu();
  void OnClose();
  void OnSettings();
  void RunSettings();
  void TakeKeyConfigs(const WorkingKeyConfigs& work, const KeyIcons& icons);
  void OnLButtonDblClk();
  void OpenDebugDialog();
  void OnDropFiles(HDROP drop);
  bool OnDrawItem(const DRAWITEMSTRUCT& item);
  bool OnRegisteredMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ToolTipText(NMTTDISPINFOA& info) const;
  void DeleteTempFiles();
  std::unique_ptr<CKeyButton> MakeKeyButton(int key) const;
  HWND Item(int id) const { return GetDlgItem(Handle(), id); }
  std::string ProgramFolder() const;

  // CenterView
  bool HasStatusBar() const override;
  void ShowPollState(int state, int textId) override;
  void StartBlink() override;
  void StopBlink() override;
  void SetTrayIcon(int iconId) override;
  void RemoveTrayIcon() override;
  void ShowWaiting(bool show) override;
  void RunEppAdvice() override;
  bool NoMoreSppMsg() const override;
  void ShowPollingSwitch(bool on) override;
  void EnableControls(bool pollingSwitch, bool settings) override;
  bool PumpFor(int milliseconds) override;
  void Trace(const std::string& line) override;
  void SaveSettings() override;
  void EndProgram() override;
  // KeyActions
  void Execute(int action) override;
  void OpenApplication(const std::string& path) override;
  void OpenSettings() override;

  HINSTANCE resources_;
  IniProfileStore profile_;
  IniProfileStore scanUi_;
  std::unique_ptr<PollPort> ownPoll_;
  PollPort& poll_;
  bool injectedPoll_;
  int displayBits_;
  CenterSettings settings_;
  CenterTrace trace_;
  Win32ActionSystem actionSystem_{trace_, [this] { return controller_ && controller_->Closing(); }};
  KeyJobs* jobs_;  // the jobs the keys run: injected, or ownJobs_
  std::unique_ptr<KeyJobRunner> ownJobs_;
  const MapiEntries* mapi_ = nullptr;
  int oemId_ = 0;
  UiAttributes ui_{};
  bool plain_ = true;
  std::string versionText_;
  UINT messages_[4] = {};
  std::array<DefaultKey, kKeyCount> keys_;
  std::array<KeyPictures, kKeyCount> pictures_;
  std::array<KeyActionConfig, kKeyCount> configs_;
  std::array<std::vector<HICON>, kKeyCount> configIcons_;
  std::array<std::unique_ptr<CKeyButton>, kKeyCount> buttons_;
  std::unique_ptr<CKeyImage> banners_[3];
  std::unique_ptr<CKeyButton> switchButton_, settingsButton_;
  std::unique_ptr<CScanStatusBar> statusBar_;
  TrayIcon tray_;
  HICON iconBig_ = nullptr, iconSmall_ = nullptr, iconOn_ = nullptr, iconOff_ = nullptr;
  std::unique_ptr<CKeyActionDispatcher> dispatcher_;
  std::unique_ptr<PollEventController> controller_;
  std::unique_ptr<CScanningDlg> waiting_;
  HWND toolTip_ = nullptr;
  int language_ = 5;
  std::unique_ptr<ExtraOcrApp> extraOcr_;
  int forcedLayout_ = -1;
  bool settingsOpen_ = false;
  PollProperties* debugPoll_ = nullptr;
  std::unique_ptr<PollProperties> ownDebugPoll_;
  std::unique_ptr<CDebugDlg> debug_;
  PrinterList printers_ = SpoolerPrinterList();
  std::unique_ptr<HelpFile> help_ = std::make_unique<HelpFile>();
  std::function<SHFILEINFOA(const std::string&)> shellInfo_ = ShellInfo;
};
