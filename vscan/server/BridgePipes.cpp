#include "BridgePipes.h"

#include <thread>

#include "DeviceContract.h"
#include "PipeIo.h"

using namespace DeviceContract;

namespace {

constexpr DWORD kPipeBuffer = 0x10000;
constexpr int kInstancesPerPipe = 4;

std::string PipePath(const char* suffix) {
  // "\\.\PV8630000" -> "\\.\pipe\PV8630000"
  return std::string(kBridgePipePrefix) + (kBridgeDeviceName + 4) + suffix;
}

}  // namespace

HANDLE BridgePipes::CreateInstance(const std::string& path, bool first) {
  const DWORD open = PIPE_ACCESS_DUPLEX | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
  return CreateNamedPipeA(path.c_str(), open, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                          PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, nullptr);
}

bool BridgePipes::Listen(std::string& error) {
  const std::pair<std::string, Kind> pipes[] = {{PipePath(""), Kind::kDevice},
                                                {PipePath(kBridgeReadPipeSuffix), Kind::kRead},
                                                {PipePath(kBridgeWritePipeSuffix), Kind::kWrite}};
  for (const auto& [path, kind] : pipes) {
    HANDLE first = CreateInstance(path, true);
    if (first == INVALID_HANDLE_VALUE) {
      error = "cannot create " + path + " (is another virtual scanner running?)";
      return false;
    }
    listeners_.push_back({path, kind, first});
  }
  return true;
}

void BridgePipes::Start() {
  for (const Listener& listener : listeners_) {
    for (int i = 0; i < kInstancesPerPipe; ++i) {
      std::thread(&BridgePipes::Accept, this, listener, i == 0 ? listener.first : INVALID_HANDLE_VALUE).detach();
    }
  }
}

// The driver opens the device and both pipes anew around every bridge
// operation: several instances of each listen at once, so that a quick
// reopen always finds one while the last connection is still being closed.
void BridgePipes::Accept(Listener listener, HANDLE pipe) {
  for (;;) {
    if (pipe == INVALID_HANDLE_VALUE) pipe = CreateInstance(listener.path, false);
    if (pipe == INVALID_HANDLE_VALUE) return;
    if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) Serve(pipe, listener.kind);
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
    pipe = INVALID_HANDLE_VALUE;
  }
}

void BridgePipes::Serve(HANDLE pipe, Kind kind) {
  for (;;) {
    const bool served = kind == Kind::kDevice ? ServeControl(pipe) : kind == Kind::kRead ? ServeRead(pipe)
                                                                                          : ServeWrite(pipe);
    if (!served) break;
  }
}

bool BridgePipes::ServeControl(HANDLE pipe) {
  uint32_t code = 0;
  uint8_t record[kBridgeRecordSize];
  if (!ReadExact(pipe, &code, sizeof code) || !ReadExact(pipe, record, sizeof record)) return false;
  {
    std::lock_guard<std::mutex> lock(scanner_);
    face_.Control(code, record);
  }
  return WriteAll(pipe, record, sizeof record);
}

bool BridgePipes::ServeRead(HANDLE pipe) {
  uint32_t length = 0;
  if (!ReadExact(pipe, &length, sizeof length) || length > kBridgeMaxPipeTransfer) return false;
  std::vector<uint8_t> data(length);
  int moved;
  {
    std::lock_guard<std::mutex> lock(scanner_);
    moved = face_.BulkRead(data.data(), static_cast<int>(length));
  }
  const uint32_t count = static_cast<uint32_t>(moved);
  return WriteAll(pipe, &count, sizeof count) && WriteAll(pipe, data.data(), count);
}

bool BridgePipes::ServeWrite(HANDLE pipe) {
  uint32_t length = 0;
  if (!ReadExact(pipe, &length, sizeof length) || length > kBridgeMaxPipeTransfer) return false;
  std::vector<uint8_t> data(length);
  if (!ReadExact(pipe, data.data(), length)) return false;
  int moved;
  {
    std::lock_guard<std::mutex> lock(scanner_);
    moved = face_.BulkWrite(data.data(), static_cast<int>(length));
  }
  const uint32_t count = static_cast<uint32_t>(moved);
  return WriteAll(pipe, &count, sizeof count);
}
