/*
 * Drives TwainSource through SourceHarness against the TWAIN state table: which triplets each
 * state accepts or refuses, which ones move the state, and how unknown groups, null records and a
 * second application are answered. Later tests follow the scan session through states 5 to 7: the
 * dialog's Scan, areas, transfer ends and resets. They also cover calls made while the source's
 * own code is still running, from fake scan bands, notices or dialog messages. FakeScanUi's call
 * log (ScanInit against ScanEnd, StartScanSession against EndScanSession, CloseUI) shows that each
 * scan set up, session and dialog is ended exactly once.
 */
#include "SourceHarness.h"

#include <gtest/gtest.h>

namespace {

// A triplet and the inclusive range of states in which it is accepted.
struct RuleCase {
  TW_UINT16 dat;
  TW_UINT16 msg;
  int lowest;
  int highest;
};

// Triplets whose handlers leave the state alone, so each can be tried in
// every state of a fresh source.
const RuleCase kRules[] = {
    {DAT_PENDINGXFERS, MSG_GET, 4, 7},
    {DAT_XFERGROUP, MSG_GET, 4, 6},
    {DAT_XFERGROUP, MSG_SET, 4, 6},
    {DAT_SETUPMEMXFER, MSG_GET, 4, 6},
    {DAT_SETUPFILEXFER, MSG_GET, 4, 6},
    {DAT_IDENTITY, MSG_GET, 3, 7},
    {DAT_IMAGEINFO, MSG_GET, 6, 6},
    {DAT_IMAGELAYOUT, MSG_GET, 3, 7},
    {DAT_IMAGELAYOUT, MSG_SET, 4, 4},
};

TEST(TwainSourceTest, TripletsAreRefusedOutsideTheirStates) {
  for (const RuleCase& rule : kRules) {
    // Each of states 3 to 7 is reached on a fresh harness by ToState.
    for (int state = 3; state <= 7; ++state) {
      SourceHarness h;
      h.ToState(state);
      // Zeroed bytes, large enough for any of these records.
      uint8_t data[512] = {};
      // In TWAIN the image group's data types are numbered from DAT_IMAGEINFO up.
      const TW_UINT32 dg = rule.dat >= DAT_IMAGEINFO ? DG_IMAGE : DG_CONTROL;
      const bool allowed = state >= rule.lowest && state <= rule.highest;
      EXPECT_EQ(allowed ? TWRC_SUCCESS : TWRC_FAILURE, h.Call(dg, rule.dat, rule.msg, data))
          << "dat " << rule.dat << " msg " << rule.msg << " state " << state;
      // A successful call leaves TWCC_SUCCESS to read, so the condition is checked in both cases.
      EXPECT_EQ(allowed ? TWCC_SUCCESS : TWCC_SEQERROR, h.Condition());
      EXPECT_EQ(state, h.State());
    }
  }
}

struct MoveCase {
  TW_UINT16 dat;
  TW_UINT16 msg;
  int from;
  int to;  // 0: refused with a sequence error
};

// MSG_OPENDS from 5 reopens to 4, MSG_CLOSEDS from 7 drops to 3, and MSG_RESET from 7 goes only to
// 6.
const MoveCase kMoves[] = {
    {DAT_IDENTITY, MSG_OPENDS, 3, 4},        {DAT_IDENTITY, MSG_OPENDS, 5, 4},
    {DAT_IDENTITY, MSG_CLOSEDS, 3, 0},       {DAT_IDENTITY, MSG_CLOSEDS, 4, 3},
    {DAT_IDENTITY, MSG_CLOSEDS, 7, 3},       {DAT_USERINTERFACE, MSG_ENABLEDS, 4, 5},
    {DAT_USERINTERFACE, MSG_ENABLEDS, 5, 0}, {DAT_USERINTERFACE, MSG_DISABLEDS, 4, 0},
    {DAT_USERINTERFACE, MSG_DISABLEDS, 5, 4}, {DAT_USERINTERFACE, MSG_DISABLEDS, 7, 4},
    {DAT_PENDINGXFERS, MSG_RESET, 5, 0},     {DAT_PENDINGXFERS, MSG_RESET, 6, 5},
    {DAT_PENDINGXFERS, MSG_RESET, 7, 6},     {DAT_PENDINGXFERS, MSG_ENDXFER, 5, 0},
    {DAT_PENDINGXFERS, MSG_ENDXFER, 7, 5},   {DAT_CAPABILITY, MSG_SET, 5, 0},
};

TEST(TwainSourceTest, StateChangingTripletsFollowTheStateTable) {
  for (const MoveCase& move : kMoves) {
    SourceHarness h;
    h.ToState(move.from);
    uint8_t data[512] = {};
    // The identity record must hold the source's real identity for these messages to succeed.
    if (move.dat == DAT_IDENTITY) std::memcpy(data, &h.source.Session().SourceIdentity, sizeof(TW_IDENTITY));
    if (move.dat == DAT_USERINTERFACE) data[0] = 1;  // ShowUI
    const TW_UINT16 rc = h.Control(move.dat, move.msg, data);
    EXPECT_EQ(move.to ? TWRC_SUCCESS : TWRC_FAILURE, rc) << move.dat << "/" << move.msg << " in " << move.from;
    if (!move.to) {
      EXPECT_EQ(TWCC_SEQERROR, h.Condition());
    }
    // A refused move leaves the state where it was.
    EXPECT_EQ(move.to ? move.to : move.from, h.State());
  }
}

TEST(TwainSourceTest, UnknownGroupsDataTypesAndMessagesAreBadProtocol) {
  // Each case is a combination that the source does not handle: an unknown group or data type, an
  // image data type under DG_CONTROL, a control data type under DG_IMAGE, or a message the data
  // type lacks.
  struct Case {
    TW_UINT32 dg;
    TW_UINT16 dat;
    TW_UINT16 msg;
  } cases[] = {{DG_CONTROL, DAT_EVENT, MSG_GET},       {DG_CONTROL, 0x42, MSG_GET},
               {DG_IMAGE, DAT_IDENTITY, MSG_GET},      {0x4, DAT_IDENTITY, MSG_GET},
               {DG_CONTROL, DAT_IMAGEINFO, MSG_GET},   {DG_CONTROL, DAT_STATUS, MSG_SET},
               {DG_IMAGE, DAT_IMAGELAYOUT, MSG_GETCURRENT}};
  for (const Case& c : cases) {
    SourceHarness h;
    h.ToState(4);
    uint8_t data[512] = {};
    // All are refused with TWCC_BADPROTOCOL, not with a sequence error.
    EXPECT_EQ(TWRC_FAILURE, h.Call(c.dg, c.dat, c.msg, data)) << c.dg << "/" << c.dat << "/" << c.msg;
    EXPECT_EQ(TWCC_BADPROTOCOL, h.Condition());
  }
}

TEST(TwainSourceTest, StatusIsReadAndCleared) {
  SourceHarness h;
  h.ToState(4);
  TW_USERINTERFACE ui{1, 0, nullptr};
  // MSG_DISABLEDS in state 4 is out of sequence.
  EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_USERINTERFACE, MSG_DISABLEDS, &ui));
  EXPECT_EQ(TWCC_SEQERROR, h.Condition());
  // Reading the status cleared it.
  EXPECT_EQ(TWCC_SUCCESS, h.Condition());
}

TEST(TwainSourceTest, ProcessEventAsksTheDialogAndClearsTheMessage) {
  for (bool dialogTakes : {false, true}) {
    SourceHarness h;
    h.ToState(5);
    h.shell.dialogTakes = dialogTakes;
    int message = 0;
    TW_EVENT event{&message, MSG_XFERREADY};
    // The answer follows whether the dialog takes the message.
    EXPECT_EQ(dialogTakes ? TWRC_DSEVENT : TWRC_NOTDSEVENT, h.Control(DAT_EVENT, MSG_PROCESSEVENT, &event));
    // TWMessage comes back as MSG_NULL either way.
    EXPECT_EQ(MSG_NULL, event.TWMessage);
  }
  SourceHarness noDialog;
  noDialog.ToState(4);
  noDialog.shell.dialogTakes = true;
  int message = 0;
  TW_EVENT event{&message, 0};
  // In state 4 there is no dialog, so the event is not the source's even though the shell would
  // take it.
  EXPECT_EQ(TWRC_NOTDSEVENT, noDialog.Control(DAT_EVENT, MSG_PROCESSEVENT, &event));
}

TEST(TwainSourceTest, NullRecordsFailWithoutTouchingAnything) {
  SourceHarness h;
  h.ToState(4);
  // A null TW_EVENT is a bad value, not a protocol error.
  EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_EVENT, MSG_PROCESSEVENT, nullptr));
  EXPECT_EQ(TWCC_BADVALUE, h.Condition());
  for (TW_UINT16 dat : {DAT_IDENTITY, DAT_CAPABILITY, DAT_STATUS, DAT_PENDINGXFERS, DAT_SETUPMEMXFER}) {
    EXPECT_EQ(TWRC_FAILURE, h.Control(dat, MSG_GET, nullptr)) << dat;
    EXPECT_EQ(TWCC_BADVALUE, h.Condition());
  }
  // A null application identity is refused as well.
  EXPECT_EQ(TWRC_FAILURE, h.source.Entry(nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, nullptr));
  SourceHarness fresh;
  TW_IDENTITY identity{};
  // A fresh source given no application identity stays closed.
  EXPECT_EQ(TWRC_FAILURE, fresh.source.Entry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &identity));
  EXPECT_EQ(3, fresh.State());
}

TEST(TwainSourceTest, OpeningReadsTheScannerAndCodesThePixelType) {
  SourceHarness h;
  h.ui.defaults.Param.ScanMode = kScanColour;
  h.ToState(4);
  EXPECT_EQ(99u, TW_UINT32(h.source.Session().SourceIdentity.Id));
  // The scanner's colour scan mode is stored coded as TWPT_RGB in both requests.
  EXPECT_EQ(TWPT_RGB, int{h.source.Session().CurrentRequest.Param.ScanMode});
  EXPECT_EQ(TWPT_RGB, int{h.source.Session().DefaultRequest.Param.ScanMode});
  EXPECT_EQ(600, int{h.source.Session().Caps.OpticalDPI[0]});
}

TEST(TwainSourceTest, AFailedConnectionCancelsTheControlCenterAction) {
  SourceHarness h;
  // The scanner reports no connection.
  h.ui.connects = 0;
  EXPECT_EQ(TWRC_FAILURE, h.Open());
  EXPECT_EQ(TWCC_OPERATIONERROR, h.Condition());
  // A failed open calls ResetControlCenterAction once.
  EXPECT_EQ(1, h.ui.Count("ResetControlCenterAction"));
  EXPECT_EQ(3, h.State());
}

TEST(TwainSourceTest, ASecondApplicationCannotOpenAndIsOtherwiseIgnored) {
  SourceHarness h;
  h.ToState(4);
  // The same application fields except Id 8, so the source sees a second application.
  TW_IDENTITY other = h.app;
  other.Id = 8;
  TW_IDENTITY identity{};
  EXPECT_EQ(TWRC_FAILURE, h.source.Entry(&other, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &identity));
  // Only one application may hold the source.
  EXPECT_EQ(TWCC_MAXCONNECTIONS, h.Condition());
  TW_USERINTERFACE ui{1, 0, nullptr};
  EXPECT_EQ(TWRC_FAILURE, h.source.Entry(&other, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui));
  // The other application's enable changes nothing.
  EXPECT_EQ(4, h.State());
}

TEST(TwainSourceTest, EnablingWithoutTheDialogScansAtOnce) {
  SourceHarness h;
  h.ToState(4);
  // With ShowUI false the enable sets up the scan and goes straight to state 6.
  EXPECT_EQ(TWRC_SUCCESS, h.Enable(false));
  EXPECT_EQ(6, h.State());
  // Exactly one MSG_XFERREADY notice reaches the application.
  EXPECT_EQ(std::vector<TW_UINT16>{MSG_XFERREADY}, h.shell.notices);
  EXPECT_EQ(kScanGray, h.ui.scanModeAtInit);  // scan mode around the set-up
  EXPECT_EQ(TWPT_GRAY, int{h.source.Session().CurrentRequest.Param.ScanMode});
  // A progress window is made for the scan, and no dialog session is started.
  EXPECT_TRUE(h.shell.progress);
  EXPECT_EQ(0, h.ui.Count("StartScanSession"));
}

TEST(TwainSourceTest, EnablingWithTheDialogShowsIt) {
  SourceHarness h;
  h.ToState(4);
  // With the dialog the enable stops in state 5 and shows the window that the fake made.
  EXPECT_EQ(TWRC_SUCCESS, h.Enable(true));
  EXPECT_EQ(5, h.State());
  EXPECT_TRUE(h.shell.shown[&h.ui.window]);
  // The dialog's Scan starts one session, then sends MSG_XFERREADY.
  h.source.PrepareXfer();
  EXPECT_EQ(1, h.ui.Count("StartScanSession"));
  EXPECT_EQ(kScanGray, h.ui.scanModeAtInit);  // the dialog's area decides, else the scan mode
  EXPECT_EQ(std::vector<TW_UINT16>{MSG_XFERREADY}, h.shell.notices);
}

TEST(TwainSourceTest, ADialogThatCannotBeMadeAsksToClose) {
  SourceHarness h;
  h.ToState(4);
  // CreateUI returns no window.
  h.ui.createsWindow = false;
  EXPECT_EQ(TWRC_FAILURE, h.Enable(true));
  EXPECT_EQ(TWCC_OPERATIONERROR, h.Condition());
  // Besides failing, the source sends MSG_CLOSEDSREQ.
  EXPECT_EQ(std::vector<TW_UINT16>{MSG_CLOSEDSREQ}, h.shell.notices);
  EXPECT_EQ(4, h.State());
}

TEST(TwainSourceTest, ApplicationNamesSwitchPresets) {
  struct Case {
    const char* name;
    int preset;
    int16_t quality;
    int imaging;
  } cases[] = {{" imaging ", 0, -1, 1},     {"Harnix", 0, 5, 0},       {"TEXTBRIDGE", 1, -1, 0},
               {"Morven Image 1", 1, -1, 0}, {"twain api dll", 1, -1, 0}, {"Imaging Pro", 0, -1, 0}};
  // " imaging " gets the imaging flag despite its spaces, but "Imaging Pro" does not; only
  // "Harnix" gets a quality, 5; three differently written names get preset 1.
  for (const Case& c : cases) {
    SourceHarness h;
    PutTwainText(h.app.ProductName, sizeof h.app.ProductName, c.name);
    // State 5 makes the dialog, which receives the preset; lastQuality stays -1 unless
    // SetQualityMode was called.
    h.ToState(5);
    EXPECT_EQ(c.preset, h.ui.lastPreset) << c.name;
    EXPECT_EQ(c.quality, h.ui.lastQuality) << c.name;
    EXPECT_EQ(c.imaging, h.source.Session().Client.presetImaging) << c.name;
  }
}

// A scan set up in states 6 and 7 ends when the application leaves them, so
// that the scanner port lock and the dialog are free again.
TEST(TwainSourceTest, LeavingATransferEndsTheScan) {
  struct Case {
    TW_UINT16 dat;
    TW_UINT16 msg;
    int from;
  } cases[] = {{DAT_IDENTITY, MSG_CLOSEDS, 6},     {DAT_IDENTITY, MSG_CLOSEDS, 7},
               {DAT_USERINTERFACE, MSG_DISABLEDS, 6}, {DAT_PENDINGXFERS, MSG_RESET, 6},
               {DAT_PENDINGXFERS, MSG_RESET, 7}};
  // Each exit is tried from a state that holds a scan already set up.
  for (const Case& c : cases) {
    SourceHarness h;
    h.ToState(c.from);
    const int ended = h.ui.Count("ScanEnd");
    uint8_t data[512] = {};
    EXPECT_EQ(TWRC_SUCCESS, h.Control(c.dat, c.msg, data));
    // Exactly one more ScanEnd, for the scan still set up.
    EXPECT_EQ(ended + 1, h.ui.Count("ScanEnd")) << c.dat << "/" << c.msg << " in " << c.from;
    // The dialog session's end has been called at least once by then.
    EXPECT_GE(h.ui.Count("EndScanSession"), 1);
  }
}

TEST(TwainSourceTest, AnyNumberOfImagesWithoutTheDialogMeansOne) {
  SourceHarness h;
  h.ToState(4);
  // 0xFFFF as TWTY_INT16 is -1, the TWAIN value for any number of images.
  EXPECT_EQ(TWRC_SUCCESS, h.SetOne(CAP_XFERCOUNT, TWTY_INT16, 0xFFFF));
  EXPECT_EQ(TWRC_SUCCESS, h.Enable(false));
  TW_HANDLE image = nullptr;
  EXPECT_EQ(TWRC_XFERDONE, h.NativeXfer(image));
  h.memory.Free(image);
  TW_UINT16 count = 99;
  EXPECT_EQ(TWRC_SUCCESS, h.EndXfer(count));
  // Without the dialog only one image is pending, so the count drops to 0 and the state to 5.
  EXPECT_EQ(0, count);
  EXPECT_EQ(5, h.State());
  EXPECT_EQ(1, h.ui.Count("ScanEnd"));
}

TEST(TwainSourceTest, EndOfTransferStartsTheNextArea) {
  SourceHarness h;
  // The dialog reports three areas, one image each.
  h.ui.dialogAreas = 3;
  h.ToState(6);
  for (int16_t area = 1; area <= 3; ++area) {
    TW_HANDLE image = nullptr;
    ASSERT_EQ(TWRC_XFERDONE, h.NativeXfer(image));
    h.memory.Free(image);
    TW_UINT16 count = 0;
    h.EndXfer(count);
    // The counts run 2, 1, 0 after the three ends.
    EXPECT_EQ(3 - area, count);
    if (area < 3) {
      // After the n-th end, ScanInit was last given area n.
      EXPECT_EQ(area, h.ui.lastArea);
    }
  }
  EXPECT_EQ(5, h.State());
  EXPECT_EQ(3, h.ui.Count("ScanInit"));
  EXPECT_EQ(3, h.ui.Count("ScanEnd"));
  // Three scans, each set up and ended, within one dialog session.
  EXPECT_EQ(1, h.ui.Count("EndScanSession"));
}

TEST(TwainSourceTest, TheTransferGroupIsImages) {
  SourceHarness h;
  h.ToState(4);
  for (TW_UINT16 msg : {MSG_GET, MSG_GETCURRENT, MSG_GETDEFAULT, MSG_RESET}) {
    TW_UINT32 group = 0;
    EXPECT_EQ(TWRC_SUCCESS, h.Control(DAT_XFERGROUP, msg, &group));
    EXPECT_EQ(DG_IMAGE, group);
  }
}

// An application whose window procedure, run by the messages that the
// transfer dispatches, calls the source again: every call that would change
// the state is refused and the transfer goes on to its image.
TEST(TwainSourceTest, NestedCallsDuringATransferAreRefused) {
  struct Nested {
    TW_UINT16 dat;
    TW_UINT16 msg;
  } nested[] = {{DAT_USERINTERFACE, MSG_DISABLEDS},
                {DAT_IDENTITY, MSG_OPENDS},
                {DAT_PENDINGXFERS, MSG_ENDXFER},
                {DAT_PENDINGXFERS, MSG_RESET}};
  // Every mechanism is tried with every triplet that would change the state.
  for (const TW_UINT16 mech : {TWSX_NATIVE, TWSX_MEMORY, TWSX_FILE}) {
    for (const Nested& call : nested) {
      SourceHarness h;
      // Bands of 3 lines, so the nested call runs in several bands of one image.
      h.ui.blockLines = 3;
      h.ToState(4);
      h.UseMech(mech);
      ASSERT_EQ(TWRC_SUCCESS, h.Enable(true));
      ASSERT_EQ(1, h.source.PrepareXfer());
      std::vector<std::pair<TW_UINT16, TW_UINT16>> answers;
      int prepared = -1;
      // duringScan runs inside each Scan call, while the transfer is still in progress.
      h.ui.duringScan = [&] {
        uint8_t data[512] = {};
        // The source's identity is placed first, so MSG_OPENDS gets a real record.
        std::memcpy(data, &h.source.Session().SourceIdentity, sizeof(TW_IDENTITY));
        const TW_UINT16 rc = h.Control(call.dat, call.msg, data);
        answers.emplace_back(rc, h.Condition());
        // The dialog's Scan is tried in the same band, and must report 0.
        prepared = h.source.PrepareXfer();
      };
      const std::string what = std::to_string(mech) + ": " + std::to_string(call.dat) + "/" +
                               std::to_string(call.msg);
      EXPECT_EQ(TWRC_XFERDONE, h.Transfer(mech)) << what;
      // The nested call must have run at least once.
      ASSERT_FALSE(answers.empty()) << what;
      for (const auto& answer : answers) {
        EXPECT_EQ(TWRC_FAILURE, answer.first) << what;
        EXPECT_EQ(TWCC_SEQERROR, answer.second) << what;
      }
      EXPECT_EQ(0, prepared) << what << ": the dialog's Scan cannot start a second scan";
      // The refused calls changed nothing, and the finished transfer leaves state 7.
      EXPECT_EQ(7, h.State()) << what;
      // Between transfers the same calls are answered again, and the source
      // acquires as before.
      h.ui.duringScan = nullptr;
      TW_UINT16 count = 9;
      EXPECT_EQ(TWRC_SUCCESS, h.EndXfer(count)) << what;
      EXPECT_EQ(5, h.State()) << what;
      // Back in state 5, a new dialog Scan is accepted.
      ASSERT_EQ(1, h.source.PrepareXfer()) << what;
      EXPECT_EQ(TWRC_XFERDONE, h.Transfer(mech)) << what;
    }
  }
}

// An application closes the source from its window procedure, run by a
// message that the transfer dispatches in a band: the close is accepted, the
// transfer stops there as cancelled, and as it returns the source closes
// with nothing of the session left, so that a manager that forgets the
// source and one that keeps it see the same. Later calls find the source
// closed; it opens and acquires again.
TEST(TwainSourceTest, ACloseDuringATransferIsCarriedOutAsTheTransferReturns) {
  for (const bool showUi : {true, false}) {
    for (const TW_UINT16 mech : {TWSX_NATIVE, TWSX_MEMORY, TWSX_FILE}) {
      // Ten lines in bands of three: the close in the first band or the last.
      for (const int closingBand : {1, 4}) {
        const std::string what = std::string(showUi ? "dialog, " : "no dialog, ") + std::to_string(mech) +
                                 ", band " + std::to_string(closingBand);
        SourceHarness h;
        h.ui.blockLines = 3;
        h.ToState(4);
        h.UseMech(mech);
        std::vector<TW_UINT16> answers;
        h.ui.duringScan = [&] {
          // The Scan count picks the chosen band, so the close runs once, within that band.
          if (h.ui.Count("Scan") != closingBand) return;
          // A close with no identity record is refused as a bad value and does not count as the
          // close.
          EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_IDENTITY, MSG_CLOSEDS, nullptr)) << what;
          EXPECT_EQ(TWCC_BADVALUE, h.Condition()) << what;
          // Sent twice, as an impatient application may: both are accepted.
          for (int i = 0; i < 2; ++i) {
            TW_IDENTITY identity = h.source.Session().SourceIdentity;
            answers.push_back(h.Control(DAT_IDENTITY, MSG_CLOSEDS, &identity));
          }
          EXPECT_LE(6, h.State()) << what << ": the close waits for the transfer";
        };
        ASSERT_EQ(TWRC_SUCCESS, h.Enable(showUi)) << what;
        if (showUi) ASSERT_EQ(1, h.source.PrepareXfer()) << what;
        EXPECT_EQ(TWRC_CANCEL, h.Transfer(mech)) << what;
        EXPECT_EQ((std::vector<TW_UINT16>{TWRC_SUCCESS, TWRC_SUCCESS}), answers) << what;
        EXPECT_EQ(closingBand, h.ui.Count("Scan")) << what << ": no band after the close";
        EXPECT_EQ(3, h.State()) << what;
        EXPECT_TRUE(h.shell.keptLoaded) << what;
        // The scan set up was ended; the dialog's session and window exist only with showUi, so
        // they end only then.
        EXPECT_EQ(h.ui.Count("ScanInit"), h.ui.Count("ScanEnd")) << what << ": the scan was ended";
        EXPECT_EQ(showUi ? 1 : 0, h.ui.Count("EndScanSession")) << what;
        EXPECT_EQ(showUi ? 1 : 0, h.ui.Count("CloseUI")) << what;
        // The progress window is gone either way.
        EXPECT_FALSE(h.shell.progress) << what;
        // A manager that kept the source passes the application's own ending on.
        TW_UINT16 count = 9;
        // In state 3 the source refuses these calls as out of sequence.
        EXPECT_EQ(TWRC_FAILURE, h.EndXfer(count)) << what;
        EXPECT_EQ(TWCC_SEQERROR, h.Condition()) << what;
        TW_USERINTERFACE ui{};
        EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_USERINTERFACE, MSG_DISABLEDS, &ui)) << what;
        EXPECT_EQ(TWCC_SEQERROR, h.Condition()) << what;
        TW_IDENTITY identity = h.source.Session().SourceIdentity;
        EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_IDENTITY, MSG_CLOSEDS, &identity)) << what;
        EXPECT_EQ(TWCC_SEQERROR, h.Condition()) << what;
        EXPECT_EQ(showUi ? 1 : 0, h.ui.Count("CloseUI")) << what << ": closed once";
        h.ui.duringScan = nullptr;
        // The source opens afresh, and a full transfer completes.
        ASSERT_EQ(TWRC_SUCCESS, h.Open()) << what;
        h.UseMech(mech);
        ASSERT_EQ(TWRC_SUCCESS, h.Enable(showUi)) << what;
        if (showUi) ASSERT_EQ(1, h.source.PrepareXfer()) << what;
        EXPECT_EQ(TWRC_XFERDONE, h.Transfer(mech)) << what;
      }
    }
  }
}

// The scanner lost after the first lines of the image (unplugged): the
// transfer fails and the application resets the acquisition.
template <TW_UINT16 kMech>
void TransferCutOffAndReset(SourceHarness& h) {
  // 4 of the 10 lines arrive, two per band, and then the scanner stops answering.
  h.ui.linesAvailable = 4;
  h.ui.blockLines = 2;
  h.ui.ready = 0;
  EXPECT_EQ(TWRC_FAILURE, h.Transfer(kMech));
  EXPECT_EQ(TWCC_OPERATIONERROR, h.Condition());
  // The scanner is back before the reset, which takes the source to state 5.
  h.ui.ready = 1;
  EXPECT_EQ(TWRC_SUCCESS, h.Control(DAT_PENDINGXFERS, MSG_RESET, &h.pending));
}

// However an acquisition started by the dialog's Scan ends, the dialog's
// session ends exactly once and the dialog can start the next one.
TEST(TwainSourceTest, TheDialogsSessionEndsOnceWhateverEndsTheAcquisition) {
  struct Case {
    const char* name;
    int16_t areas;
    int sessionStarts;
    // The steps that end the acquisition, run once the dialog's Scan has reached state 6.
    void (*run)(SourceHarness&);
    // The mechanism set up before the enable: native unless the row names another.
    TW_UINT16 mech = TWSX_NATIVE;
  } cases[] = {
      {"native image", 1, 1, [](SourceHarness& h) { h.Transfer(TWSX_NATIVE); }},
      {"memory image", 1, 1, [](SourceHarness& h) { h.Transfer(TWSX_MEMORY); }, TWSX_MEMORY},
      {"file image", 1, 1, [](SourceHarness& h) { h.Transfer(TWSX_FILE); }, TWSX_FILE},
      {"end of transfer with images pending", 3, 1,
       [](SourceHarness& h) {
         h.Transfer(TWSX_NATIVE);
         TW_UINT16 count = 0;
         h.EndXfer(count);
         h.EndXfer(count);
       }},
      {"reset in state 6", 2, 1, [](SourceHarness& h) { h.Control(DAT_PENDINGXFERS, MSG_RESET, &h.pending); }},
      {"reset in state 7", 2, 1,
       [](SourceHarness& h) {
         h.Transfer(TWSX_NATIVE);
         h.Control(DAT_PENDINGXFERS, MSG_RESET, &h.pending);
       }},
      {"disable", 2, 1,
       [](SourceHarness& h) {
         TW_USERINTERFACE ui{1, 0, nullptr};
         // MSG_DISABLEDS leaves the set-up scan, and the re-enable returns to state 5.
         h.Control(DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
         h.Enable(true);
       }},
      {"no area", 0, 1, [](SourceHarness& h) { EXPECT_EQ(TWRC_CANCEL, h.Transfer(TWSX_NATIVE)); }},
      {"native image cut off by a lost scanner", 1, 1, TransferCutOffAndReset<TWSX_NATIVE>},
      {"memory image cut off by a lost scanner", 1, 1, TransferCutOffAndReset<TWSX_MEMORY>, TWSX_MEMORY},
      {"file image cut off by a lost scanner", 1, 1, TransferCutOffAndReset<TWSX_FILE>, TWSX_FILE},
      {"session not started", 1, 0, [](SourceHarness& h) { EXPECT_EQ(TWRC_CANCEL, h.Transfer(TWSX_FILE)); },
       TWSX_FILE},
  };
  for (const Case& c : cases) {
    SourceHarness h;
    // With 0 areas the dialog's session holds no area; with sessionStarts 0, StartScanSession
    // fails.
    h.ui.dialogAreas = c.areas;
    h.ui.sessionStarts = c.sessionStarts;
    h.ToState(4);
    h.UseMech(c.mech);
    ASSERT_EQ(TWRC_SUCCESS, h.Enable(true));
    ASSERT_EQ(1, h.source.PrepareXfer()) << c.name;
    EXPECT_EQ(6, h.State()) << c.name;
    EXPECT_EQ(std::vector<TW_UINT16>{MSG_XFERREADY}, h.shell.notices) << c.name;
    c.run(h);
    // An acquisition still in state 6 or 7 after the steps is ended here.
    if (h.State() > 5) {
      TW_UINT16 count = 0;
      EXPECT_EQ(TWRC_SUCCESS, h.EndXfer(count)) << c.name;
    }
    EXPECT_EQ(5, h.State()) << c.name;
    // Once for each started session, and not at all when the session failed to start.
    EXPECT_EQ(c.sessionStarts, h.ui.Count("EndScanSession")) << c.name;
    // A started session with no area still owes the dialog its scan's end.
    const int startedEmpty = c.areas == 0 && c.sessionStarts;
    EXPECT_EQ(h.ui.Count("ScanInit") + startedEmpty, h.ui.Count("ScanEnd")) << c.name;
    // Lets the next session start, so the dialog's Scan works again.
    h.ui.sessionStarts = 1;
    EXPECT_EQ(1, h.source.PrepareXfer()) << c.name << ": the dialog scans again";
    // One start from the case and one from this Scan, a failed start included.
    EXPECT_EQ(2, h.ui.Count("StartScanSession")) << c.name;
  }
}

// A manager that carried out a close which the source refused holds no
// record of the source and opens it again: the forgotten
// session ends as a close would end it, once, and the source acquires anew.
TEST(TwainSourceTest, OpeningASourceThatStillHoldsASessionEndsThatSessionFirst) {
  // From each state 4 to 7, MSG_OPENDS is sent as though the source were closed.
  for (int state = 4; state <= 7; ++state) {
    SourceHarness h;
    h.ToState(state);
    const int scansBefore = h.ui.Count("ScanInit");
    ASSERT_EQ(TWRC_SUCCESS, h.Open()) << state;
    EXPECT_EQ(4, h.State());
    // A dialog made in state 5 or later is closed.
    EXPECT_EQ(state >= 5 ? 1 : 0, h.ui.Count("CloseUI")) << state;
    EXPECT_EQ(state >= 6 ? 1 : 0, h.ui.Count("EndScanSession")) << state;
    EXPECT_EQ(scansBefore, h.ui.Count("ScanEnd")) << state << ": every scan set up was ended";
    // Each open checks the connection once.
    EXPECT_EQ(2, h.ui.Count("GetConnectStatus")) << state;
    ASSERT_EQ(TWRC_SUCCESS, h.Enable(true)) << state;
    // The enable makes a new dialog instead of reusing the old one.
    EXPECT_EQ(state >= 5 ? 2 : 1, h.ui.Count("CreateUI")) << state << ": a new dialog";
    ASSERT_EQ(1, h.source.PrepareXfer()) << state;
    EXPECT_EQ(TWRC_XFERDONE, h.Transfer(TWSX_NATIVE)) << state;
    TW_UINT16 count = 9;
    EXPECT_EQ(TWRC_SUCCESS, h.EndXfer(count)) << state;
    // The new session ends in the same way as the first.
    EXPECT_EQ(state >= 6 ? 2 : 1, h.ui.Count("EndScanSession")) << state;
  }
}

TEST(TwainSourceTest, TheDialogsScanIsRefusedOutsideState5) {
  for (int state : {3, 4, 6, 7}) {
    SourceHarness h;
    h.ToState(state);
    const int starts = h.ui.Count("StartScanSession");
    // Outside state 5, PrepareXfer returns 0 and starts no session.
    EXPECT_EQ(0, h.source.PrepareXfer()) << state;
    EXPECT_EQ(state, h.State());
    EXPECT_EQ(starts, h.ui.Count("StartScanSession")) << state;
  }
}

// The application closes the source while code of the source is below the
// close: a message that MSG_PROCESSEVENT gave the dialog, the notices that a
// manager hands to the application's callback at once (during the dialog's
// Scan, during an enable without the dialog, and as the dialog is closed).
// The library is kept loaded, since a manager may free it as the close
// returns; and by the time the outermost entry returns, the close has been
// carried out with nothing of the session left. A close with nothing of the
// source below leaves the library to the manager.
TEST(TwainSourceTest, ACloseWithTheSourceBelowItKeepsTheLibraryAndEndsTheSession) {
  // Where the source's code stands when the close runs.
  enum class Below { kNothing, kProcessEvent, kXferReadyOfScan, kXferReadyOfEnable, kCloseRequest };
  const struct {
    const char* name;
    Below below;
    int startState;
  } cases[] = {
      {"an outermost close", Below::kNothing, 5},
      {"a message that the dialog takes", Below::kProcessEvent, 5},
      {"MSG_XFERREADY of the dialog's Scan", Below::kXferReadyOfScan, 5},
      {"MSG_XFERREADY of an enable without the dialog", Below::kXferReadyOfEnable, 4},
      {"MSG_CLOSEDSREQ of the dialog's close", Below::kCloseRequest, 5},
  };
  for (const auto& c : cases) {
    SourceHarness h;
    h.ToState(c.startState);
    int closes = 0;
    TW_UINT16 answer = TWRC_FAILURE;
    // Disables and closes from inside whichever callback runs it; answer keeps the close's return
    // code.
    const auto close = [&] {
      ++closes;
      TW_USERINTERFACE ui{};
      h.Control(DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
      TW_IDENTITY identity = h.source.Session().SourceIdentity;
      answer = h.Control(DAT_IDENTITY, MSG_CLOSEDS, &identity);
    };
    // Both a notice and a dialog message run the close, so each case's trigger decides which one
    // comes first.
    h.shell.duringNotify = [&](TW_UINT16) { close(); };
    h.shell.duringDialogMessage = close;
    h.shell.dialogTakes = true;
    switch (c.below) {
      case Below::kNothing: close(); break;
      case Below::kProcessEvent: {
        int event = 0;
        // MSG_PROCESSEVENT hands the message to the dialog, whose handler runs the close.
        TW_EVENT processed{&event, MSG_NULL};
        EXPECT_EQ(TWRC_DSEVENT, h.Control(DAT_EVENT, MSG_PROCESSEVENT, &processed)) << c.name;
        break;
      }
      case Below::kXferReadyOfScan: EXPECT_EQ(1, h.source.PrepareXfer()) << c.name; break;
      case Below::kXferReadyOfEnable: EXPECT_EQ(TWRC_SUCCESS, h.Enable(false)) << c.name; break;
      // SendCloseDSRequest sends MSG_CLOSEDSREQ, whose callback runs the close.
      case Below::kCloseRequest: h.source.SendCloseDSRequest(); break;
    }
    // The close ran once, so nothing the close did set off another.
    EXPECT_EQ(1, closes) << c.name;
    EXPECT_EQ(TWRC_SUCCESS, answer) << c.name;
    EXPECT_EQ(3, h.State()) << c.name;
    EXPECT_EQ(c.below != Below::kNothing, h.shell.keptLoaded) << c.name;
    EXPECT_EQ(h.ui.Count("ScanInit"), h.ui.Count("ScanEnd")) << c.name << ": every scan set up was ended";
    EXPECT_EQ(h.ui.Count("StartScanSession"), h.ui.Count("EndScanSession")) << c.name;
    // CloseUI is called once when a dialog existed, that is when the start state is 5.
    EXPECT_EQ(c.startState >= 5 ? 1 : 0, h.ui.Count("CloseUI")) << c.name;
    EXPECT_FALSE(h.shell.progress) << c.name;
  }
}

// Each MSG_OPENDS begins as the library's first: what the last session
// negotiated (transfer mechanism, count, indicators, pixel type, file set-up)
// is gone, though the library stayed loaded in between.
TEST(TwainSourceTest, EachOpeningBeginsAsTheFirst) {
  SourceHarness h;
  // Reads a capability's current value from the TW_ONEVALUE that the source returns, and frees the
  // container.
  const auto current = [&h](TW_UINT16 cap) {
    TW_CAPABILITY capability{cap, 0, nullptr};
    EXPECT_EQ(TWRC_SUCCESS, h.Control(DAT_CAPABILITY, MSG_GETCURRENT, &capability)) << cap;
    const TW_ONEVALUE value = h.memory.Read<TW_ONEVALUE>(capability.hContainer);
    h.memory.Free(capability.hContainer);
    return value.Item;
  };
  const auto fileName = [&h] {
    TW_SETUPFILEXFER setup{};
    EXPECT_EQ(TWRC_SUCCESS, h.Control(DAT_SETUPFILEXFER, MSG_GET, &setup));
    return std::string(setup.FileName);
  };
  // CAP_INDICATORS reports FALSE whatever it is: the switch is read.
  const TW_UINT16 caps[] = {ICAP_XFERMECH, CAP_XFERCOUNT, ICAP_PIXELTYPE};
  std::vector<TW_UINT32> first;
  std::vector<std::string> firstFiles;
  // Two sessions on one harness: the second must start with the values the first found, although
  // the first changed every one of them.
  for (int session = 0; session < 2; ++session) {
    ASSERT_EQ(TWRC_SUCCESS, h.Open()) << session;
    std::vector<TW_UINT32> values;
    for (const TW_UINT16 cap : caps) values.push_back(current(cap));
    values.push_back(TW_UINT32(h.source.Session().Indicators));
    if (session == 0) first = values;
    EXPECT_EQ(first, values) << "session " << session;
    firstFiles.push_back(fileName());
    // Every setting of the session is changed before a full file transfer and a close.
    h.UseMech(TWSX_FILE);
    ASSERT_EQ(TWRC_SUCCESS, h.SetOne(CAP_XFERCOUNT, TWTY_INT16, 1));
    ASSERT_EQ(TWRC_SUCCESS, h.SetOne(CAP_INDICATORS, TWTY_BOOL, 0));
    ASSERT_EQ(TWRC_SUCCESS, h.SetOne(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB));
    ASSERT_EQ(TWRC_SUCCESS, h.Enable(false));
    EXPECT_EQ(TWRC_XFERDONE, h.Transfer(TWSX_FILE));
    TW_UINT16 count = 9;
    EXPECT_EQ(TWRC_SUCCESS, h.EndXfer(count));
    TW_IDENTITY identity = h.source.Session().SourceIdentity;
    ASSERT_EQ(TWRC_SUCCESS, h.Control(DAT_IDENTITY, MSG_CLOSEDS, &identity));
  }
  // The first opening's values: native transfer, a count of -1 as 16 bits, gray, and indicators
  // on.
  EXPECT_EQ(first, (std::vector<TW_UINT32>{TWSX_NATIVE, TW_UINT32(TW_UINT16(-1)), TWPT_GRAY, 1}));
  // The default file name in both sessions, despite the set-up made in the first.
  EXPECT_EQ(firstFiles, (std::vector<std::string>{"C:\\TWAIN.BMP", "C:\\TWAIN.BMP"}));
}

}  // namespace
