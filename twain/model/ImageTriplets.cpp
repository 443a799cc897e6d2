/*
 * Answers the image description triplets from the session. The running scan's output header and
 * request describe DAT_IMAGEINFO. The current and default requests hold the layout frame. The
 * memory set-up derives from the output line length or a client switch, and the file set-up keeps
 * the session's file name and format.
 */
#include "ImageTriplets.h"

#include "Fix32.h"
#include "SourceIdentity.h"

#include <cstring>

namespace {

constexpr TW_UINT32 kImagingMin = 1048576;
constexpr TW_UINT32 kImagingMax = 2097152;
constexpr TW_UINT32 kStripBytes = 65536;

void FrameOf(const ScanRequest& request, TW_FRAME& frame) {
  frame.Left = ToFix32(request.Param.Left);
  frame.Top = ToFix32(request.Param.Top);
  frame.Right = ToFix32(request.Param.Right);
  frame.Bottom = ToFix32(request.Param.Bottom);
}

}  // namespace

Outcome ImageTriplets::ImageInfo(TW_IMAGEINFO& info) {
  info = TW_IMAGEINFO{};
  // The request's resolution becomes the whole part with no fraction; X and Y are equal.
  info.XResolution = TW_FIX32{s_.CurrentRequest.Param.Resolution, 0};
  info.YResolution = info.XResolution;
  info.ImageWidth = s_.OutHeader.biWidth;
  info.ImageLength = s_.OutHeader.biHeight;
  info.PixelType = s_.CurrentRequest.Param.ScanMode;
  // Any pixel type other than RGB and gray is described as 1-bit.
  switch (info.PixelType) {
    case TWPT_RGB:
      info.SamplesPerPixel = 3;
      info.BitsPerSample[0] = info.BitsPerSample[1] = info.BitsPerSample[2] = 8;
      info.BitsPerPixel = 24;
      break;
    case TWPT_GRAY:
      info.SamplesPerPixel = 1;
      info.BitsPerSample[0] = info.BitsPerPixel = 8;
      break;
    default:
      info.SamplesPerPixel = 1;
      info.BitsPerSample[0] = info.BitsPerPixel = 1;
      break;
  }
  info.Planar = 0;
  info.Compression = TWCP_NONE;
  return Succeeded();
}

Outcome ImageTriplets::ImageLayout(TW_UINT16 msg, TW_IMAGELAYOUT& layout) {
  ScanParamBlock& current = s_.CurrentRequest.Param;
  switch (msg) {
    case MSG_GET:
    case MSG_GETDEFAULT:
      // MSG_GET reports the current area and MSG_GETDEFAULT the default; document, page and frame
      // numbers are all 1.
      FrameOf(msg == MSG_GET ? s_.CurrentRequest : s_.DefaultRequest, layout.Frame);
      layout.DocumentNumber = layout.PageNumber = layout.FrameNumber = 1;
      return Succeeded();
    case MSG_SET:
      current.Left = static_cast<float>(FromFix32(layout.Frame.Left));
      current.Top = static_cast<float>(FromFix32(layout.Frame.Top));
      current.Right = static_cast<float>(FromFix32(layout.Frame.Right));
      current.Bottom = static_cast<float>(FromFix32(layout.Frame.Bottom));
      current.AreaSeq = 0;
      return Succeeded();
    // Any other message, MSG_RESET among them, puts the default area back; like MSG_SET, it clears
    // AreaSeq.
    default: {
      const ScanParamBlock& def = s_.DefaultRequest.Param;
      current.Left = def.Left;
      current.Top = def.Top;
      current.Right = def.Right;
      current.Bottom = def.Bottom;
      current.AreaSeq = 0;
      return Succeeded();
    }
  }
}

Outcome ImageTriplets::SetupMemXfer(TW_SETUPMEMXFER& setup) {
  if (s_.Client.presetImaging) {
    // Clients with presetImaging get the fixed sizes whatever the image's geometry.
    setup = {kImagingMin, kImagingMax, kImagingMax};
    return Succeeded();
  }
  const TW_UINT32 lineBytes = s_.OutLineBytes > 0 ? static_cast<TW_UINT32>(s_.OutLineBytes) : 0;
  // One line plus 256 bytes. Example: 65400-byte lines give 65656 for the minimum, the maximum and
  // the preferred size; 3000-byte lines give 3256, then 65536 for the other two.
  setup.MinBufSize = lineBytes + 256;
  // Never below the minimum, which exceeds 64 KB for lines just under it.
  setup.MaxBufSize = setup.MinBufSize > kStripBytes ? setup.MinBufSize : kStripBytes;
  setup.Preferred = setup.MaxBufSize;
  return Succeeded();
}

Outcome ImageTriplets::SetupFileXfer(TW_UINT16 msg, TW_SETUPFILEXFER& setup) {
  switch (msg) {
    case MSG_SET: {
      const void* end = std::memchr(setup.FileName, 0, sizeof setup.FileName);
      // A name that fills the field without a NUL, an empty name, or a format other than BMP fails
      // and restores the default name and BMP.
      if (setup.Format != TWFF_BMP || !end || end == setup.FileName) {
        s_.FileName = kDefaultFileName;
        s_.FileFormat = TWFF_BMP;
        return Failed(TWCC_BADVALUE);
      }
      s_.FileName = setup.FileName;
      s_.FileFormat = setup.Format;
      return Succeeded();
    }
    case MSG_GET:
      PutTwainText(setup.FileName, sizeof setup.FileName, s_.FileName);
      setup.Format = s_.FileFormat;
      return Succeeded();
    // Any other message returns the default name and format; only MSG_RESET also makes them
    // current.
    default:
      if (msg == MSG_RESET) {
        s_.FileName = kDefaultFileName;
        s_.FileFormat = TWFF_BMP;
      }
      PutTwainText(setup.FileName, sizeof setup.FileName, kDefaultFileName);
      setup.Format = TWFF_BMP;
      return Succeeded();
  }
}
