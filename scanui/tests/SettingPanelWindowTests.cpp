/*
 * Exercises the settings panel through its real dialog window. Each test builds a PanelFixture,
 * calls Create, then drives the window with synchronous WM_COMMAND clicks, WM_TIMER ticks or a
 * system close. It then checks the ScanRequest, the fake driver's calibration count and the host's
 * recorded callbacks. FakeDriver gives fixed answers, so every result depends only on the panel.
 * The panel is marked self-deleting, so the fixture never deletes the pointer and only destroys a
 * window that still exists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CSettingPanelDlg.h"
#include "UiTestKit.h"

namespace {

// Grants every port lock and reports no colour correction, which is why the first test expects
// button 3021 to be disabled.
class FakeDriver : public PanelDriver {
 public:
  int calibrations = 0;
  bool TakePortLock(int) override { return true; }
  void ReleasePortLock() override {}
  bool CanCorrectColours() override { return false; }
  // Counts each calibration; the pre-increment makes the first call already return true.
  bool Calibrate() override { return ++calibrations > 0; }
  // Resets the whole request and sets channel 2. The defaults test still expects Left to keep its
  // 2.0f, so the panel takes only part of this default.
  bool DefaultRequest(ScanRequest& request) override {
    request = ScanRequest{};
    request.Param.ImgChannel = 2;
    return true;
  }
  bool ToneTable(uint8_t* table, int16_t, int16_t, int16_t, int16_t, int16_t) override {
    // Identity table: entry i holds i, whatever tone arguments are passed.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
    return true;
  }
  bool Histogram(double* counts, int16_t) override {
    // Repeats 100 to 115 every 16 bins, so bin 17 holds 101 and bin 255 holds 115.
    for (int i = 0; i < 256; ++i) counts[i] = 100.0 + i % 16;
    return true;
  }
  std::vector<std::string> FilterNames() override { return {"None", "Sharpen", "Blur"}; }
  std::vector<std::string> PatternNames() override { return {"Dots", "Lines", "Cross"}; }
};

class RecordingHost : public SettingPanelHost {
 public:
  std::vector<std::pair<bool, bool>> refreshes;
  int resolutions = 0, exposures = 0;
  // Appends the flags in call order, so refreshes.back() is always the latest refresh.
  void Refresh(bool render, bool variations) override { refreshes.emplace_back(render, variations); }
  void ResolutionChanged(const ScanRequest&) override { ++resolutions; }
  void ExposureChanged(const ScanRequest&, int) override { ++exposures; }
};

struct PanelFixture {
  // Starts from a value-initialised request, so the tone arrays are zero until a step changes
  // them.
  explicit PanelFixture(int16_t mode, int maxResolution = 4800) {
    request.Param.ScanMode = mode;
    request.Param.Resolution = 300;
    request.Param.ImgChannel = 1;
    request.Param.Threshold = 128;
    request.HTPattern = 1;
    // Narrowed to int16_t; both values the tests use (4800, 12000) fit.
    caps.ScanDPImax = static_cast<int16_t>(maxResolution);
    caps.CanHwTrueGray = 1;
    panel = new CSettingPanelDlg(&request, caps, parent.Handle(), SettingPanelServices{&driver, &host, nullptr, 10});
    panel->SetSelfDeleting(true);
  }
  ~PanelFixture() {
    // IsWindow also rejects the null handle left when a test never stored Create's result.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  // SendMessageA returns only after the panel has handled the click, so its effects can be checked
  // on the next line.
  void Click(int id) const { SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  TestParent parent;
  FakeDriver driver;
  RecordingHost host;
  ScanRequest request{};
  ScannerCaps caps{};
  CSettingPanelDlg* panel;
  HWND hwnd = nullptr;
};

TEST(SettingPanelWindow, StepButtonsFollowTheDigits) {
  EnvironmentScope environment(true);
  // The expected counts are two buttons per digit of the maximum resolution: 4800 has four digits
  // and gives 8, 12000 has five and gives 10.
  for (const auto& [maxResolution, buttons] : {std::pair{4800, 8}, std::pair{12000, 10}}) {
    PanelFixture fixture(1, maxResolution);
    fixture.hwnd = fixture.panel->Create();
    ASSERT_TRUE(fixture.hwnd);
    int found = 0;
    for (int id = 3010; id <= 3019; ++id) found += GetDlgItem(fixture.hwnd, id) != nullptr;
    EXPECT_EQ(found, buttons) << maxResolution;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(fixture.hwnd, 3021))) << "no colour correction";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(fixture.hwnd, 3051))) << "halftone menu only for halftone";
  }
}

TEST(SettingPanelWindow, StepsEditTheRequestAndTellTheHost) {
  EnvironmentScope environment(true);
  PanelFixture fixture(1);
  fixture.hwnd = fixture.panel->Create();
  ASSERT_TRUE(fixture.hwnd);
  EXPECT_EQ(fixture.panel->Model().ValueIndex(), kValueToneA);
  // One click on 3011 raises ToneA[1] from 0 to 10.
  fixture.Click(3011);
  EXPECT_EQ(+fixture.request.ToneA[1], 10);
  // After 3020 switches the steps to resolution, 3012 moves it from 300 to 400. The host gets one
  // resolution notice and a refresh with both flags false.
  fixture.Click(3020);
  fixture.Click(3012);
  EXPECT_EQ(+fixture.request.Param.Resolution, 400);
  EXPECT_EQ(fixture.host.resolutions, 1);
  EXPECT_EQ(fixture.host.refreshes.back(), std::make_pair(false, false)) << "a resolution change renders nothing";
  EXPECT_EQ(IsDlgButtonChecked(fixture.hwnd, 3020), BST_CHECKED);
  // Changing the channel keeps the selected value on ToneA.
  fixture.Click(3043);
  EXPECT_EQ(+fixture.request.Param.ImgChannel, 3);
  EXPECT_EQ(fixture.panel->Model().ValueIndex(), kValueToneA);
  fixture.Click(3052);
  EXPECT_EQ(fixture.request.Invert, 1);
  fixture.Click(3060);
  EXPECT_EQ(fixture.driver.calibrations, 1);
  fixture.request.Param.Left = 2.0f;
  // Restoring defaults keeps the scan area set just before it.
  fixture.Click(3061);
  EXPECT_EQ(+fixture.request.Param.ImgChannel, 2) << "the default channel";
  EXPECT_EQ(+fixture.request.Param.Left, 2.0f);
  EXPECT_EQ(+fixture.request.ToneD[3], 10) << "the edition's gamma";
  // Settle lets pending painting finish before the client area is sampled.
  Settle();
  const RECT client = fixture.panel->ClientRect();
  EXPECT_GT(CountNonBlack(fixture.hwnd, client), 1000) << "the standard dialog's face";
}

TEST(SettingPanelWindow, LineArtShowsTheThresholdButton) {
  EnvironmentScope environment(true);
  // Mode 2 swaps the panel to its threshold button and disables 3023.
  PanelFixture fixture(2);
  fixture.hwnd = fixture.panel->Create();
  ASSERT_TRUE(fixture.hwnd);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(fixture.hwnd, 3027)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(fixture.hwnd, 3022)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(fixture.hwnd, 3023)));
  // Here 3011 steps the threshold down by ten, from 128 to 118.
  fixture.Click(3011);
  EXPECT_EQ(fixture.request.Param.Threshold, 118);
}

TEST(SettingPanelWindow, RepeatRunsEveryThirdTick) {
  // With the false environment, the step happens only on the repeat timer, one step per third
  // tick. Six ticks therefore give 2.
  EnvironmentScope environment(false);
  PanelFixture fixture(1);
  fixture.hwnd = fixture.panel->Create();
  ASSERT_TRUE(fixture.hwnd);
  fixture.panel->StartRepeat(3010);
  for (int tick = 0; tick < 6; ++tick) SendMessageA(fixture.hwnd, WM_TIMER, StepRepeat::kTimerId, 0);
  EXPECT_EQ(+fixture.request.ToneA[1], 2);
  fixture.panel->StopRepeat();
  // After StopRepeat, stray ticks must not step any further.
  SendMessageA(fixture.hwnd, WM_TIMER, StepRepeat::kTimerId, 0);
  SendMessageA(fixture.hwnd, WM_TIMER, StepRepeat::kTimerId, 0);
  SendMessageA(fixture.hwnd, WM_TIMER, StepRepeat::kTimerId, 0);
  EXPECT_EQ(+fixture.request.ToneA[1], 2) << "stopped";
}

TEST(SettingPanelWindow, FilterAndHalftoneCommands) {
  EnvironmentScope environment(true);
  PanelFixture fixture(3);
  fixture.hwnd = fixture.panel->Create();
  ASSERT_TRUE(fixture.hwnd);
  // Menu commands are a base id plus the item index: 205 + 2 chooses filter 2 and 221 + 2 chooses
  // pattern 2.
  fixture.Click(205 + 2);
  EXPECT_EQ(fixture.request.Filter, 2);
  fixture.Click(221 + 2);
  EXPECT_EQ(fixture.request.HTPattern, 2);
  // A pattern choice asks the host to render and refresh variations.
  EXPECT_EQ(fixture.host.refreshes.back(), std::make_pair(true, true));
}

// Highlights pattern 0 while the menu is open, then closes it without a choice.
HWND g_menuOwner = nullptr;
// Runs inside the modal loop of the halftone menu opened by button 3051. It kills itself so it
// fires once.
void CALLBACK HoverAndCancel(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  SendMessageA(g_menuOwner, WM_MENUSELECT, MAKEWPARAM(221, MF_STRING), 0);
  EndMenu();
}

TEST(SettingPanelWindow, CancelledHalftoneMenuRestoresThePattern) {
  EnvironmentScope environment(true);
  PanelFixture fixture(3);
  fixture.hwnd = fixture.panel->Create();
  ASSERT_TRUE(fixture.hwnd);
  ShowWindow(fixture.hwnd, SW_SHOW);
  g_menuOwner = fixture.hwnd;
  // A thread timer with no window. It fires while Click is still blocked in the menu loop.
  SetTimer(nullptr, 0, 50, HoverAndCancel);
  fixture.Click(3051);
  // Hovering previews pattern 0 and cancelling restores pattern 1, so at least two refreshes are
  // expected.
  ASSERT_GE(fixture.host.refreshes.size(), 2u);
  EXPECT_EQ(fixture.request.HTPattern, 1) << "the pattern set before the menu";
}

TEST(SettingPanelWindow, SystemCloseTellsTheScanDialog) {
  EnvironmentScope environment(true);
  PanelFixture fixture(0);
  fixture.hwnd = fixture.panel->Create();
  ASSERT_TRUE(fixture.hwnd);
  // The panel answers a system close by posting kCloseMessage to its parent. The filtered
  // PeekMessageA removes exactly that message.
  SendMessageA(fixture.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  MSG message{};
  EXPECT_TRUE(PeekMessageA(&message, fixture.parent.Handle(), CSettingPanelDlg::kCloseMessage,
                           CSettingPanelDlg::kCloseMessage, PM_REMOVE));
}

}  // namespace
