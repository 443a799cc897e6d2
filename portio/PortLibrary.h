#pragma once

#include <cstdint>
#include <memory>

#include "CLineDecoder.h"
#include "DeviceChannel.h"
#include "PortMonitor.h"
#include "PortVariant.h"
#include "RequestRecord.h"

// The port library's per-process state: the device channel (none, or one
// that does not answer yet, when the device is missing), the port monitor,
// and the image reader. Every export turns into one request through here,
// with the guard its table gives it.
class PortLibrary {
 public:
  static PortLibrary& Instance();

  // Process attach: the channel found (or none), the shared sections of this
  // library file, and whether the monitor's thread timer runs.
  void Attach(const PortVariant& variant, std::unique_ptr<DeviceChannel> channel, SharedPortState& shared,
              SharedBracketOwners& owners, bool timer);
  void Detach();

  // A device answers. The kernel driver does from load on; the virtual
  // scanner's pipe once its server runs, and the monitor learns of it then.
  bool HasDevice();
  const PortVariant& Variant() const { return *variant_; }
  PortMonitor& Monitor() { return *monitor_; }
  CLineDecoder& Reader() { return reader_; }
  // Image reads decode (the last VxD_CmdReadImgInit switched decoding on).
  bool Decoding() const { return decoding_; }
  void SetDecoding(bool on) { decoding_ = on; }

  // One request with no guard. The reply field's low replySize bytes, or the
  // no-device value when there is no device or the device call failed.
  uint32_t Plain(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t noDevice);
  // Traffic bracket (own scanner traffic).
  uint32_t Traffic(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t noDevice);
  // Refused with busyValue while the port is busy (fresh: after one more
  // sample), else inside a saving bracket.
  uint32_t Guarded(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t busyValue,
                   uint32_t noDevice, bool fresh);
  // The port open: saved bytes stay saved when it succeeds.
  uint32_t Open(uint32_t function);
  // The port close: restores the bytes the last saving bracket saved.
  uint32_t Close();

  // Raw device request; false without device or when the call failed.
  bool Send(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t& reply);

  // The decoder's refill: image-data requests for the rest of length until all
  // of it came or two requests in a row brought nothing.
  int Refill(uint8_t* address, int length, uint32_t wait);

 private:
  int PortIn(int port);
  void PortOut(int port, int value);

  const PortVariant* variant_ = &kDumaVariant;
  std::unique_ptr<DeviceChannel> channel_;
  bool answering_ = false;  // the device answered at the last look
  std::unique_ptr<PortMonitor> monitor_;
  CLineDecoder reader_;
  bool decoding_ = false;
};
