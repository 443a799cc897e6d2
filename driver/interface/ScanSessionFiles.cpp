// Scanning straight into BMP files: one request into a file, or a preview
// with its rendered copy and thumbnail.
#include "ScanSession.h"
#include "ScanSessionState.h"
#include "ScannerInterface.h"
#include "StdioImageFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kDefaultBufferBytes = 1048576;
constexpr int32_t kMaxBlockLines = 30000;

const char kPreviewFile[] = "preview.bmp";
const char kThumbnailFile[] = "prevnail.bmp";

using ScanFunction = int16_t (*)(uint8_t*, int16_t);

// Scans the image of `picture`'s format block by block into the open file.
// The lines go where the line order puts them; true only when every line of
// the image was written.
bool ScanIntoFile(ImageFile& file, CDib& picture, int16_t blockLines, bool bottomUp, ScanFunction scan) {
  if (!picture.AllocBuffer(blockLines) || !picture.WriteBmpHead(file)) return false;
  const int32_t height = picture.GetHeight();
  int32_t written = 0;
  while (written < height) {
    int32_t n = scan(picture.GetImgBuf(), blockLines);
    if (n <= 0) break;
    n = std::min(n, height - written);
    const int32_t first = bottomUp ? written : height - written - n;
    if (picture.WriteImageBlock(file, first, n) != n) return false;
    written += n;
  }
  if (written < height) g_session.error = kSessionDeviceFailed;
  return written == height;
}

// A failed file scan leaves no file behind.
int Discard(StdioImageFile& file, const char* path) {
  file.Close();
  DeleteFileA(path);
  return 0;
}

bool ReadPreview(CDib& preview) {
  StdioImageFile file;
  return file.Open(kPreviewFile, StdioImageFile::Mode::Read) && preview.ReadBmp(file);
}

// Renders the stored preview with the request's effects into a new file.
bool RenderPreviewFile(const char* path, ScanRequest* request, CDib& preview) {
  StdioImageFile file;
  if (!file.Open(path, StdioImageFile::Mode::Create)) {
    g_session.error = kSessionFileFailed;
    return false;
  }
  BmpInfoHeader header;
  preview.GetInfoHeader(&header);
  CDib rendered;
  bool ok = SS_PreviewEffectInit(request, &header) && NewPictureOf(rendered, header) &&
            rendered.AllocBuffer(rendered.GetHeight()) && rendered.WriteBmpHead(file);
  if (ok) {
    // The rendering works in place on lines of the preview's stride and may
    // widen them (gray to 24 bits) or narrow them (1 bit): it runs in a work
    // buffer that holds both.
    const int32_t height = std::min<int32_t>(std::min(preview.GetHeight(), rendered.GetHeight()), INT16_MAX);
    const size_t sourceBytes = size_t(PaddedLineBytes(preview.GetWByte())) * height;
    const size_t targetBytes = size_t(PaddedLineBytes(rendered.GetWByte())) * height;
    std::vector<uint8_t> work(std::max(sourceBytes, targetBytes));
    std::memcpy(work.data(), preview.GetImgBuf(), sourceBytes);
    ok = SS_PreviewEffect(work.data(), int16_t(height));
    if (ok) std::memcpy(rendered.GetImgBuf(), work.data(), targetBytes);
    ok = ok && rendered.WriteImageBlock(file, 0, height) == height;
  }
  if (!ok) Discard(file, path);
  return ok;
}

}  // namespace

int16_t ScanFileBlockLines(uint32_t bufferBytes, int32_t lineBytes) {
  if (bufferBytes == 0) bufferBytes = kDefaultBufferBytes;
  const uint32_t lines = lineBytes > 0 ? bufferBytes / uint32_t(lineBytes) : 0;
  return int16_t(std::clamp<uint32_t>(lines, 1, kMaxBlockLines));
}

extern "C" int SS_Scan2File(const char* path, ScanRequest* request, uint32_t bufferBytes) {
  if (!path || !request) return 0;
  request->DibOrder = 1;
  StdioImageFile file;
  if (!file.Open(path, StdioImageFile::Mode::Create)) {
    g_session.error = kSessionFileFailed;
    return 0;
  }
  if (request->Param.Attachment == kSourceFeeder && !SH_ADFLoadPage()) return Discard(file, path);
  BmpInfoHeader header{};
  int32_t lineBytes = 0;
  int32_t bottomUp = 0;
  if (!SS_ScanInit(request, &header, &lineBytes, &bottomUp)) {
    if (g_session.scanning) SS_ScanEnd();  // started, but its pipeline failed
    return Discard(file, path);
  }
  CDib picture;
  const bool complete = NewPictureOf(picture, header) &&
                        ScanIntoFile(file, picture, ScanFileBlockLines(bufferBytes, lineBytes), bottomUp != 0, SS_Scan);
  const int ended = SS_ScanEnd();
  if (!complete || !ended) return Discard(file, path);
  file.Close();
  return 1;
}

extern "C" int SS_Preview2File(const char* path, ScanRequest* request, uint32_t bufferBytes) {
  if (!path || !request) return 0;
  if (request->Param.Attachment == kSourceFeeder && !SH_ADFLoadPage()) return 0;
  request->DibOrder = 1;
  {
    StdioImageFile file;
    if (!file.Open(kPreviewFile, StdioImageFile::Mode::Create)) {
      g_session.error = kSessionFileFailed;
      return 0;
    }
    BmpInfoHeader header{};
    int32_t lineBytes = 0;
    if (!SS_PreviewScanInit(request, &header, &lineBytes)) {
      if (g_session.scanning) SS_ScanEnd();
      return Discard(file, kPreviewFile);
    }
    CDib picture;
    const bool complete = NewPictureOf(picture, header) &&
                          ScanIntoFile(file, picture, ScanFileBlockLines(bufferBytes, lineBytes), true, SS_PreviewScan);
    const int ended = SS_ScanEnd();
    if (!complete || !ended) return Discard(file, kPreviewFile);
  }

  CDib preview;
  if (!ReadPreview(preview)) return 0;
  const uint16_t dpi = PpmToDpi(preview.GetInfoHeader()->biXPelsPerMeter);
  request->Param.AreaSeq = 0;
  request->Param.Resolution = int16_t(dpi);
  if (!RenderPreviewFile(path, request, preview)) return 0;

  if (!ReadPreview(preview)) return 0;
  request->Param.AreaSeq = 1;
  request->Param.Resolution = int16_t(dpi / 2);
  return RenderPreviewFile(kThumbnailFile, request, preview) ? 1 : 0;
}
