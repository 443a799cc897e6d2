#include "TwainSource.h"

#include "StateRules.h"

#include <cstring>

namespace {

// Marks the source busy for a scope; nested scopes keep it so.
class BusyScope {
 public:
  explicit BusyScope(SourceSession& s) : s_(s), was_(s.Busy) { s_.Busy = true; }
  ~BusyScope() { s_.Busy = was_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  SourceSession& s_;
  bool was_;
};

}  // namespace

TwainSource::TwainSource(ScanUi& ui, SourceShell& shell, TwainMemory& memory, const BufferLimits& limits,
                         const TW_IDENTITY& identity)
    : ui_(ui), shell_(shell), caps_(s_, ui, memory), images_(s_), transfers_(s_, ui, shell, memory, limits) {
  s_.SourceIdentity = identity;
}

TwainSource::Entered::~Entered() {
  --source_.depth_;
  source_.CarryOutDueClose();
}

TW_UINT16 TwainSource::Entry(TW_IDENTITY* origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
  const Entered entered(*this);
  // A manager may free the library as soon as a close returns, while code of
  // the source (a message pump, a notice to the manager) is still below it
  // and would return into freed memory.
  if (dg == DG_CONTROL && dat == DAT_IDENTITY && msg == MSG_CLOSEDS && depth_ > 1) shell_.KeepLoaded();
  // Calls of other applications than the connected one are not answered,
  // except that a second opening learns why it fails.
  const bool stranger = s_.AppIdentity.Id != 0 && (!origin || origin->Id != s_.AppIdentity.Id);
  if (stranger && msg != MSG_OPENDS) return TWRC_FAILURE;
  Outcome outcome{};
  if (stranger && dg == DG_CONTROL && dat == DAT_IDENTITY) {
    ui_.ResetControlCenterAction();
    outcome = Failed(TWCC_MAXCONNECTIONS);
  } else if (msg == MSG_PROCESSEVENT)
    outcome = ProcessEvent(static_cast<TW_EVENT*>(data));
  else if (!IsKnownDataType(dg, dat))
    outcome = Failed(TWCC_BADPROTOCOL);
  else if (s_.Busy && dat == DAT_IDENTITY && msg == MSG_CLOSEDS)
    outcome = AcceptCloseWhileBusy(data);
  else if (s_.Busy && !IsQuery(dat, msg))
    // Called from a message dispatched by the running work (a transfer's
    // band loop): it would pull the band or the scan from under it.
    outcome = Failed(TWCC_SEQERROR);
  else
    outcome = Dispatch(origin, dat, msg, data);
  if (outcome.rc == TWRC_FAILURE) s_.ConditionCode = outcome.cc;
  return outcome.rc;
}

// A close from a message that the running work dispatched (a transfer's
// band loop) cannot be refused: some managers forget the source whatever it
// answers, and the session (the scan, the dialog, the scanner port lock)
// would stay with nobody to end it. It is accepted; the work stops at its
// next band and the close follows as the entry that runs the work returns
// (the application's triplet, or the dialog's Scan).
Outcome TwainSource::AcceptCloseWhileBusy(const void* data) {
  if (!s_.InState(4, 7)) return Failed(TWCC_SEQERROR);
  if (!data) return Failed(TWCC_BADVALUE);
  s_.CloseDue = true;
  return Succeeded();
}

void TwainSource::CarryOutDueClose() {
  if (!s_.CloseDue || s_.Busy) return;
  BusyScope busy(s_);
  CloseDS();
}

Outcome TwainSource::Dispatch(TW_IDENTITY* origin, TW_UINT16 dat, TW_UINT16 msg, void* data) {
  const StateRule* rule = FindStateRule(dat, msg);
  if (!rule) return Failed(TWCC_BADPROTOCOL);
  if (!s_.InState(rule->lowest, rule->highest)) return Failed(TWCC_SEQERROR);
  // The file transfer is the one triplet without data: its file was set up.
  if (!data && dat != DAT_IMAGEFILEXFER) return Failed(TWCC_BADVALUE);
  BusyScope busy(s_);
  switch (dat) {
    case DAT_IDENTITY: return Identity(origin, msg, static_cast<TW_IDENTITY*>(data));
    case DAT_USERINTERFACE: return UserInterface(msg, static_cast<TW_USERINTERFACE*>(data));
    case DAT_CAPABILITY: return caps_.Handle(msg, *static_cast<TW_CAPABILITY*>(data));
    case DAT_STATUS: return Status(static_cast<TW_STATUS*>(data));
    case DAT_PENDINGXFERS: return PendingXfers(msg, static_cast<TW_PENDINGXFERS*>(data));
    case DAT_XFERGROUP: return XferGroup(msg, static_cast<TW_UINT32*>(data));
    default: return ImageTriplet(dat, msg, data);
  }
}

Outcome TwainSource::ImageTriplet(TW_UINT16 dat, TW_UINT16 msg, void* data) {
  const bool transfer = dat == DAT_IMAGENATIVEXFER || dat == DAT_IMAGEMEMXFER || dat == DAT_IMAGEFILEXFER;
  if (transfer && s_.NothingToScan) return transfers_.NothingScanned();
  switch (dat) {
    case DAT_SETUPMEMXFER: return images_.SetupMemXfer(*static_cast<TW_SETUPMEMXFER*>(data));
    case DAT_SETUPFILEXFER: return images_.SetupFileXfer(msg, *static_cast<TW_SETUPFILEXFER*>(data));
    case DAT_IMAGEINFO: return images_.ImageInfo(*static_cast<TW_IMAGEINFO*>(data));
    case DAT_IMAGELAYOUT: return images_.ImageLayout(msg, *static_cast<TW_IMAGELAYOUT*>(data));
    case DAT_IMAGENATIVEXFER: return transfers_.NativeXfer(*static_cast<TW_HANDLE*>(data));
    case DAT_IMAGEMEMXFER: return transfers_.MemXfer(*static_cast<TW_IMAGEMEMXFER*>(data));
    default: return transfers_.FileXfer();
  }
}

Outcome TwainSource::ProcessEvent(TW_EVENT* event) {
  if (!event) return Failed(TWCC_BADVALUE);
  const bool taken = s_.UiWindow && event->pEvent && shell_.IsDialogMessage(s_.UiWindow, event->pEvent);
  event->TWMessage = MSG_NULL;
  return {taken ? TWRC_DSEVENT : TWRC_NOTDSEVENT, TWCC_SUCCESS};
}

Outcome TwainSource::Identity(TW_IDENTITY* origin, TW_UINT16 msg, TW_IDENTITY* data) {
  switch (msg) {
    case MSG_GET: *data = s_.SourceIdentity; return Succeeded();
    case MSG_OPENDS: return Reopen(origin, data);
    default: return CloseDS();
  }
}

Outcome TwainSource::OpenDS(TW_IDENTITY* origin, TW_IDENTITY* data) {
  Outcome outcome = Succeeded();
  if (!origin)
    outcome = Failed(TWCC_BADVALUE);
  else if (!ui_.GetConnectStatus())
    outcome = Failed(TWCC_OPERATIONERROR);
  if (outcome.rc != TWRC_SUCCESS) {
    ui_.ResetControlCenterAction();
    return outcome;
  }
  StartFresh();
  s_.AppIdentity = *origin;
  s_.SourceIdentity = *data;
  ui_.GetScannerCaps(&s_.Caps);
  ui_.GetDefScanStruct(&s_.DefaultRequest);
  s_.DefaultRequest.Param.ScanMode = PixelTypeOfScanMode(s_.DefaultRequest.Param.ScanMode);
  s_.CurrentRequest = s_.DefaultRequest;
  s_.SourceState = 400;
  return Succeeded();
}

// A manager sends MSG_OPENDS only for a source it holds no open session of.
// One that still holds an earlier session was forgotten by its manager (some
// carry out a close that the source refused): that session is ended as a
// close ends it, so that nothing it held (the scan, the dialog, the scanner
// port lock) outlives it, and the source opens anew. Running work never gets
// here: the calls it dispatches are refused while it runs.
Outcome TwainSource::Reopen(TW_IDENTITY* origin, TW_IDENTITY* data) {
  if (s_.InState(4, 7) && origin) CloseDS();
  return OpenDS(origin, data);
}

// Nothing that an earlier session negotiated (capabilities, transfer
// mechanism, counts, the file's set-up) carries over, whether or not the
// manager unloaded the library in between. Only the mark of the running
// triplet stays.
void TwainSource::StartFresh() {
  const bool busy = s_.Busy;
  s_ = SourceSession{};
  s_.Busy = busy;
}

Outcome TwainSource::CloseDS() {
  EndScan();
  if (s_.UiWindow) ui_.CloseUI();
  s_.UiWindow = nullptr;
  s_.AppIdentity.Id = 0;
  s_.SourceState = 300;
  // A close that came while this one ran is carried out by it.
  s_.CloseDue = false;
  return Succeeded();
}

Outcome TwainSource::UserInterface(TW_UINT16 msg, TW_USERINTERFACE* ui) {
  if (msg == MSG_ENABLEDS) return EnableDS(ui);
  EndScan();
  if (s_.UiWindow) shell_.ShowWindow(s_.UiWindow, false);
  s_.SourceState = 400;
  return Succeeded();
}

Outcome TwainSource::EnableDS(TW_USERINTERFACE* ui) {
  s_.ParentWindow = ui->hParent;
  s_.ShowUI = ui->ShowUI != 0;
  s_.Client = ClientSwitchesOf(s_.AppIdentity);
  if (s_.Client.qualityMode >= 0) ui_.SetQualityMode(static_cast<int16_t>(s_.Client.qualityMode));
  if (!s_.ShowUI) {
    // Without the dialog the application's count rules; "any number" (-1)
    // or none scans one image.
    if (s_.ScanAreaCount <= 0) s_.ScanAreaCount = 1;
    if (s_.Indicators) shell_.CreateProgress(s_.ParentWindow);
    StartXfer();
    return Succeeded();
  }
  ui->ModalUI = 0;
  if (!s_.UiWindow) s_.UiWindow = ui_.CreateUI(s_.ParentWindow, s_.Client.presetFlag);
  if (!s_.UiWindow) {
    SendCloseDSRequest();
    return Failed(TWCC_OPERATIONERROR);
  }
  shell_.ShowWindow(s_.UiWindow, true);
  s_.SourceState = 500;
  return Succeeded();
}

void TwainSource::ScanInit(int16_t area) {
  s_.CurrentRequest.DibOrder = s_.XferMech == TWSX_MEMORY ? 0 : 1;
  // The dialog copies its area's request, in scan-mode coding, over the one
  // passed: both ways are converted with the dialog too, so that the image's
  // pixel type is that of the area scanned.
  ScanParamBlock& param = s_.CurrentRequest.Param;
  param.ScanMode = ScanModeOfPixelType(param.ScanMode);
  // A failed set-up leaves no line to read: the transfer reports it.
  if (!ui_.ScanInit(s_.ShowUI, &s_.CurrentRequest, &s_.OutHeader, &s_.OutLineBytes, area)) s_.OutLineBytes = 0;
  s_.ScanOpen = true;
  param.ScanMode = PixelTypeOfScanMode(param.ScanMode);
}

int TwainSource::PrepareXfer() {
  const Entered entered(*this);
  return StartFromDialog();
}

int TwainSource::StartFromDialog() {
  // Only the shown dialog of an enabled source between acquisitions starts
  // one, never from inside running work.
  if (s_.Busy || s_.SourceState != 500) return 0;
  BusyScope busy(s_);
  int16_t areas = 0;
  s_.UiSessionOpen = ui_.StartScanSession(&areas) != 0;
  // A dialog with no area, or whose session could not start, gives the
  // application one image that is cancelled, so that the acquisition and
  // the dialog's session end the usual way.
  s_.NothingToScan = !s_.UiSessionOpen || areas <= 0;
  s_.ScanAreaCount = s_.NothingToScan ? 1 : areas;
  StartXfer();
  return 1;
}

void TwainSource::StartXfer() {
  if (s_.NothingToScan) {
    s_.OutHeader = BmpInfoHeader{};
    s_.OutLineBytes = 0;
    // The started session still owes the dialog its UI_ScanEnd.
    s_.ScanOpen = s_.UiSessionOpen;
  } else {
    ScanInit(0);
  }
  if (shell_.HasProgress()) shell_.PumpProgress();
  s_.PendingCount = s_.ScanAreaCount;
  s_.XferCountCurrent = s_.ScanAreaCount;
  s_.SourceState = 600;
  shell_.Notify(&s_.SourceIdentity, &s_.AppIdentity, MSG_XFERREADY);
}

int TwainSource::SendCloseDSRequest() {
  const Entered entered(*this);
  shell_.Notify(&s_.SourceIdentity, &s_.AppIdentity, MSG_CLOSEDSREQ);
  return 1;
}

void TwainSource::EndScan() {
  if (!s_.InState(6, 7)) return;
  transfers_.EndTransfer();
  transfers_.EndSession();
}

Outcome TwainSource::PendingXfers(TW_UINT16 msg, TW_PENDINGXFERS* pending) {
  switch (msg) {
    case MSG_GET: pending->Count = static_cast<TW_UINT16>(s_.PendingCount); return Succeeded();
    case MSG_ENDXFER: return EndXfer(pending);
    default:
      EndScan();
      s_.PendingCount = 0;
      pending->Count = 0;
      s_.SourceState -= 100;
      return Succeeded();
  }
}

Outcome TwainSource::EndXfer(TW_PENDINGXFERS* pending) {
  transfers_.EndTransfer();
  if (s_.PendingCount > 0) --s_.PendingCount;
  pending->Count = static_cast<TW_UINT16>(s_.PendingCount);
  if (s_.PendingCount == 0) {
    transfers_.EndSession();
    s_.SourceState = 500;
    return Succeeded();
  }
  s_.SourceState = 600;
  if (s_.PendingCount > 0) ScanInit(static_cast<int16_t>(s_.ScanAreaCount - s_.PendingCount));
  return Succeeded();
}

Outcome TwainSource::XferGroup(TW_UINT16 msg, TW_UINT32* group) {
  if (msg != MSG_SET) *group = DG_IMAGE;
  return Succeeded();
}

Outcome TwainSource::Status(TW_STATUS* status) {
  status->ConditionCode = s_.ConditionCode;
  s_.ConditionCode = TWCC_SUCCESS;
  return Succeeded();
}
