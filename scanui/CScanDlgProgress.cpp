// The scan dialog's scan to files, its progress window with the reduced
// picture of the incoming image, and the saved settings' load and save.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "CPreviewWnd.h"
#include "CProgressBarWnd.h"
#include "CScanDlg.h"
#include "CScanProgressWnd.h"
#include "CUiDib.h"
#include "IniAreaProfile.h"

namespace {

// Rows read from a scan file per step; the progress bar is updated after each such block.
constexpr int kReplayLines = 20;
// A BMP file opens with a 14-byte file header, so the 40-byte info header read by Open starts
// here.
constexpr long kInfoHeaderOffset = 14;

// For example, stem "scanbmp" and n = 3 give "scanbmp3.bmp".
std::string NumberedFile(const char* stem, int n) { return stem + std::to_string(n) + ".bmp"; }

// The rows of a scan file, read from its last block to its first so that the
// blocks come in the order the scan made them (a BMP file is bottom-up).
class ScanFileReader {
 public:
  explicit ScanFileReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}
  ~ScanFileReader() {
    if (file_) std::fclose(file_);
  }
  ScanFileReader(const ScanFileReader&) = delete;
  ScanFileReader& operator=(const ScanFileReader&) = delete;

  // Width, height and bit count are read at offsets 4, 8 and 14 of the info header. A top-down
  // file (negative height) or a depth other than 1, 8 or 24 bits is refused. Pixels are taken to
  // start after the header and a full palette, so an 8-bit file gives 14 + 40 + 256 * 4 = 1078.
  // Rows are padded to 4 bytes: 24 bits at width 101 gives (2424 + 31) / 32 * 4 = 304.
  bool Open() {
    uint8_t header[40];
    if (!file_ || std::fseek(file_, kInfoHeaderOffset, SEEK_SET) != 0 || std::fread(header, 1, 40, file_) != 40)
      return false;
    int32_t width, height;
    uint16_t bits;
    std::memcpy(&width, header + 4, 4);
    std::memcpy(&height, header + 8, 4);
    std::memcpy(&bits, header + 14, 2);
    if (width <= 0 || height <= 0 || (bits != 1 && bits != 8 && bits != 24)) return false;
    const long palette = bits == 1 ? 2 : bits == 8 ? 256 : 0;
    pixels_ = kInfoHeaderOffset + 40 + palette * 4;
    lineBytes_ = (static_cast<long>(bits) * width + 31) / 32 * 4;
    height_ = height;
    return true;
  }
  // The next block of up to `lines` lines, last line first; 0 at the end.
  int Next(std::vector<uint8_t>& buffer, int lines) {
    // With height 50 and 20 lines, the calls read file rows 30-49, then 10-29, then 0-9, then
    // return 0. A failed seek or a short read also returns 0 without advancing done_, which the
    // caller treats as the end.
    const int count = std::min(lines, height_ - done_);
    if (count <= 0) return 0;
    buffer.resize(static_cast<size_t>(count) * lineBytes_);
    const long first = height_ - done_ - count;
    if (std::fseek(file_, pixels_ + first * lineBytes_, SEEK_SET) != 0) return 0;
    const size_t read = std::fread(buffer.data(), 1, buffer.size(), file_);
    if (read != buffer.size()) return 0;
    done_ += count;
    return count;
  }
  int LineBytes() const { return static_cast<int>(lineBytes_); }
  int Height() const { return height_; }
  int Done() const { return done_; }

 private:
  std::FILE* file_;
  long pixels_ = 0, lineBytes_ = 0;
  int height_ = 0, done_ = 0;
};

}  // namespace

// Every area is scanned to its file before any replay starts. The stop flag is checked only
// between replays.
void CScanDlg::ScanToFiles() {
  if (!preview_ || !services_.driver) return;
  std::vector<ScanRequest> requests;
  for (const auto& area : preview_->Model().Areas()) requests.push_back(area->request);
  for (size_t n = 0; n < requests.size(); ++n)
    services_.driver->SS_Scan2File(NumberedFile("scanbmp", static_cast<int>(n)).c_str(), &requests[n], 0);
  for (size_t n = 0; n < requests.size() && !data_.flags.stop; ++n) ReplayScanFile(static_cast<int>(n), requests[n]);
}

void CScanDlg::ReplayScanFile(int n, const ScanRequest& request) {
  ScanFileReader reader(NumberedFile("scanbmp", n));
  if (!reader.Open()) return;
  // The file's rows are in DIB order whatever the request asked for.
  ScanRequest inFileOrder = request;
  // Only the copy changes, so the caller's request keeps its own order.
  inFileOrder.DibOrder = 1;
  if (!PrepareProgressImage(&inFileOrder)) return;
  std::vector<uint8_t> block;
  while (!data_.flags.stop) {
    const int lines = reader.Next(block, kReplayLines);
    if (lines == 0) break;
    DrawProgressLines(block.data(), lines, reader.LineBytes());
    // The value is widened to 64 bits so that Done * 100 cannot overflow an int; 40 of 50 rows
    // gives 80.
    SetProgressPercent(static_cast<int>(static_cast<int64_t>(reader.Done()) * 100 / reader.Height()));
  }
  // The reduced image is saved only after a replay that ran to the end with a prepared image. The
  // discard runs in every case.
  if (progress_.Exists() && !data_.flags.stop) WriteProgressFile(n);
  DiscardProgressImage();
}

void CScanDlg::SetProgressPercent(int percent) {
  if (progressBar_) progressBar_->SetPercent(percent);
}

// The preview's screen rectangle is mapped into this dialog's client coordinates, so the new
// window lies exactly over the preview. The snapshot is taken before the preview is hidden, so the
// opening zoom starts from its last picture. If creation fails, the preview is shown again.
bool CScanDlg::ShowScanProgressWindow() {
  if (!showProgress_ || !preview_) return false;
  if (progressWindow_) DestroyWindow(progressWindow_->Handle());
  RECT place;
  GetWindowRect(preview_->Handle(), &place);
  MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&place), 2);
  progressWindow_ = new CScanProgressWnd;
  if (!progressWindow_->CreateOver(Handle(), place)) {
    progressWindow_ = nullptr;
    ShowWindow(preview_->Handle(), SW_SHOW);
    return false;
  }
  const HDC previewDc = GetDC(preview_->Handle());
  progressWindow_->TakeSnapshot(previewDc);
  ReleaseDC(preview_->Handle(), previewDc);
  ShowWindow(preview_->Handle(), SW_HIDE);
  progressWindow_->Zoom(false, 10);
  return true;
}

void CScanDlg::HideScanProgressWindow() {
  // Forgotten first: its closing zoom dispatches messages.
  if (CScanProgressWnd* window = std::exchange(progressWindow_, nullptr)) window->Close();
  if (preview_) ShowWindow(preview_->Handle(), SW_SHOW);
}

// With progress display off, this succeeds without building anything, so the replay still drives
// the progress bar. On an allocation failure, both the image and the reduction are dropped, and
// DrawProgressLines then does nothing.
bool CScanDlg::PrepareProgressImage(const ScanRequest* request) {
  if (!request) return false;
  if (!showProgress_) return true;
  progressImage_.reset();
  RECT client{};
  if (progressWindow_) client = progressWindow_->ClientRect();
  if (!progress_.Prepare(*request, client.right, client.bottom)) return false;
  progressImage_ = std::make_unique<CUiDib>(progress_.TopDown());
  BITMAPINFOHEADER* header = progressImage_->GetHeader();
  const std::vector<uint8_t> info = progress_.InfoHeader(progress_.Height());
  std::memcpy(header, info.data(), sizeof *header);
  header->biHeight = progress_.Height();
  if (!progressImage_->AllocBits(static_cast<uint32_t>(progress_.RowBytes()))) {
    progressImage_.reset();
    progress_.Discard();
    return false;
  }
  return true;
}

void CScanDlg::DrawProgressLines(const uint8_t* lines, int count, int bytesPerLine) {
  if (!progressImage_ || !progressWindow_ || progress_.Complete()) return;
  const int added = progress_.AddLines(lines, count, bytesPerLine);
  if (added > 0 && progress_.RowsDone() > 2) {
    BITMAPINFOHEADER* header = progressImage_->GetHeader();
    // The header height is set to the rows done while they are copied and drawn, so the DIB
    // describes only filled rows. It is then restored to the full height.
    const size_t bytes = static_cast<size_t>(progress_.RowsDone()) * progress_.RowBytes();
    std::memcpy(progressImage_->AllocBits(static_cast<uint32_t>(progress_.RowBytes())), progress_.Pixels().data(),
                bytes);
    header->biHeight = progress_.RowsDone();
    progressImage_->Prepare();
    const UiRect band = progress_.ShownBand();
    progressWindow_->ShowLines(progressImage_.get(), band.left, band.top, band.right, band.bottom,
                               progress_.RowsDone(), added);
    header->biHeight = progress_.Height();
  }
  // Messages are pumped after every block so a stop can arrive. A stop tears down the image and
  // the window at once.
  PumpMessages();
  if (data_.flags.stop) {
    DiscardProgressImage();
    HideScanProgressWindow();
  }
}

void CScanDlg::DiscardProgressImage() {
  if (progressWindow_) progressWindow_->Clear();
  progressImage_.reset();
  progress_.Discard();
}

// The reduced image goes to "spross<n>.bmp". Nothing is written when the file cannot be opened.
void CScanDlg::WriteProgressFile(int n) {
  const std::vector<uint8_t> bytes = progress_.FileBytes();
  std::FILE* file = std::fopen(NumberedFile("spross", n).c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void CScanDlg::LoadUserSettings() {
  if (!services_.profile) return;
  IniAreaProfile profile(*services_.profile);
  ScanAreaLimits limits;
  limits.oemGamma = services_.oemGamma;
  // Resolution limits come from the scanner only when one is present and it reports a positive
  // maximum; otherwise the ScanAreaLimits defaults stay.
  if (!noScanner_ && caps_.ScanDPImax > 0) {
    limits.minResolution = caps_.ScanDPImin;
    limits.maxResolution = caps_.ScanDPImax;
  }
  limits.filterCount = scanner_.FilterCount();
  limits.patternCount = scanner_.PatternCount();
  data_.saved.Load(profile, limits);
}

void CScanDlg::SaveUserSettings() {
  if (!services_.profile) return;
  IniAreaProfile profile(*services_.profile);
  data_.saved.Write(profile);
  // After writing, the list in memory is replaced by an empty one.
  data_.saved = SavedSettingList();
}
