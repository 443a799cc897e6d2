// Image data: VxD_CmdReadImgInit, VxD_CmdReadImg and VxDReadForImp_Scan.
#include <algorithm>

#include "DeviceContract.h"
#include "DumaExports.h"
#include "PortLibrary.h"

using namespace DeviceContract;

namespace {

constexpr int kRawChunk = 0x8000;

// Raw image data in chunks of at most 0x8000 bytes until the length is
// reached or a chunk brings nothing; a reply is never counted beyond its chunk.
int ReadRaw(PortLibrary& lib, uint8_t* buffer, int length, uint32_t wait) {
  int total = 0;
  while (total < length) {
    const int chunk = std::min(length - total, kRawChunk);
    RequestRecord record;
    record.Address(buffer + total).Dword(static_cast<uint32_t>(chunk)).Word(wait);
    const int reply = static_cast<int>(lib.Plain(kCmdReadImg, record, 4, 0));
    if (reply <= 0) break;
    total += std::min(reply, chunk);
  }
  return total;
}

}  // namespace

extern "C" {

uint32_t VxD_CmdReadImgInit(uint32_t on, uint32_t width, uint32_t dpi, uint32_t quality) {
  PortLibrary& lib = PortLibrary::Instance();
  lib.SetDecoding(on != 0);
  lib.Reader().Begin(static_cast<int>(on), static_cast<int>(width), static_cast<int>(dpi), static_cast<int>(quality));
  return 1;
}

uint32_t VxD_CmdReadImg(void* buffer, int32_t length, uint32_t wait) {
  PortLibrary& lib = PortLibrary::Instance();
  if (!lib.HasDevice() || length <= 0) return 0;
  lib.Monitor().EnterPortIo(0);
  const int got = lib.Decoding() ? lib.Reader().Read(static_cast<uint8_t*>(buffer), length, wait)
                                 : ReadRaw(lib, static_cast<uint8_t*>(buffer), length, wait);
  lib.Monitor().LeavePortIo(0);
  return static_cast<uint32_t>(std::max(0, got));
}

uint32_t VxDReadForImp_Scan(uint32_t a1, int32_t a2, uint32_t a3, uint32_t a4, uint32_t a5, uint32_t a6, uint32_t a7) {
  if (a2 <= 0) return 0;
  RequestRecord record;
  record.Dword(a1).Dword(static_cast<uint32_t>(a2)).Dword(a3).Dword(a4).Word(a5).Word(a6).Word(a7);
  return PortLibrary::Instance().Traffic(kReadForImpScan, record, 4, 0);
}

}  // extern "C"
