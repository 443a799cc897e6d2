/*
 * Exposes the bridge face on three named pipes. Listen claims each name with a first instance, and
 * Start passes that instance to AcceptConnections, whose threads serve each connection request by
 * request until a read or write fails. Control requests exchange a fixed-size record, while read
 * and write requests carry a 32-bit length and answer with the count actually moved. Every call
 * into the face runs under the shared scanner mutex, and pipe I/O runs outside it.
 */
#include "BridgePipes.h"

#include "DeviceContract.h"
#include "PipeIo.h"

using namespace DeviceContract;

namespace {

constexpr int kInstancesPerPipe = 4;

std::string PipePath(const char* suffix) {
  // "\\.\PV8630000" -> "\\.\pipe\PV8630000"
  return std::string(kBridgePipePrefix) + (kBridgeDeviceName + 4) + suffix;
}

}  // namespace

bool BridgePipes::Listen(std::string& error) {
  const std::pair<std::string, Kind> pipes[] = {{PipePath(""), Kind::kDevice},
                                                {PipePath(kBridgeReadPipeSuffix), Kind::kRead},
                                                {PipePath(kBridgeWritePipeSuffix), Kind::kWrite}};
  for (const auto& [path, kind] : pipes) {
    HANDLE first = CreatePipeInstance(path, true);
    if (first == INVALID_HANDLE_VALUE) {
      error = "cannot create " + path + " (is another virtual scanner running?)";
      return false;
    }
    // The first handle is kept for Start, so Listen must succeed before Start runs.
    listeners_.push_back({path, kind, first});
  }
  return true;
}

// The driver opens the device and both pipes anew around every bridge
// operation, one connection at a time: each is served on its listening
// thread.
void BridgePipes::Start() {
  for (const Listener& listener : listeners_) {
    AcceptConnections(listener.path, listener.first, kInstancesPerPipe,
                      [this, kind = listener.kind](HANDLE pipe) { Serve(pipe, kind); });
  }
}

void BridgePipes::Serve(HANDLE pipe, Kind kind) {
  for (;;) {
    // One connection may carry several requests; the first failed read or write, such as the
    // client closing, ends the loop.
    const bool served = kind == Kind::kDevice ? ServeControl(pipe) : kind == Kind::kRead ? ServeRead(pipe)
                                                                                          : ServeWrite(pipe);
    if (!served) break;
  }
  DisconnectNamedPipe(pipe);
  CloseHandle(pipe);
}

bool BridgePipes::ServeControl(HANDLE pipe) {
  uint32_t code = 0;
  uint8_t record[kBridgeRecordSize];
  // The code and the record are both read before the lock is taken, so a slow client never holds
  // the scanner.
  if (!ReadExact(pipe, &code, sizeof code) || !ReadExact(pipe, record, sizeof record)) return false;
  {
    std::lock_guard<std::mutex> lock(scanner_);
    face_.Control(code, record);
  }
  // The same record buffer goes back to the client, with whatever Control left in it.
  return WriteAll(pipe, record, sizeof record);
}

bool BridgePipes::ServeRead(HANDLE pipe) {
  uint32_t length = 0;
  // A length above kBridgeMaxPipeTransfer drops the connection instead of allocating a buffer for
  // it.
  if (!ReadExact(pipe, &length, sizeof length) || length > kBridgeMaxPipeTransfer) return false;
  std::vector<uint8_t> data(length);
  int moved;
  {
    std::lock_guard<std::mutex> lock(scanner_);
    moved = face_.BulkRead(data.data(), static_cast<int>(length));
  }
  const uint32_t count = static_cast<uint32_t>(moved);
  // The count comes first, so the client knows how many data bytes follow; only that many are
  // sent.
  return WriteAll(pipe, &count, sizeof count) && WriteAll(pipe, data.data(), count);
}

bool BridgePipes::ServeWrite(HANDLE pipe) {
  uint32_t length = 0;
  if (!ReadExact(pipe, &length, sizeof length) || length > kBridgeMaxPipeTransfer) return false;
  std::vector<uint8_t> data(length);
  // The whole payload arrives before the lock is taken, for the same reason as in ServeControl.
  if (!ReadExact(pipe, data.data(), length)) return false;
  int moved;
  {
    std::lock_guard<std::mutex> lock(scanner_);
    moved = face_.BulkWrite(data.data(), static_cast<int>(length));
  }
  const uint32_t count = static_cast<uint32_t>(moved);
  return WriteAll(pipe, &count, sizeof count);
}
