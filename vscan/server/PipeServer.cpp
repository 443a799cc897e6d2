#include "PipeServer.h"

#include <memory>

#include "DeviceContract.h"
#include "PipeIo.h"
#include "PipeProtocol.h"

using PipeProtocol::ReplyHeader;
using PipeProtocol::RequestHeader;

namespace {
constexpr size_t kMaxControlLine = 4096;
constexpr int kListeningInstances = 4;
}  // namespace

PipeServer::PipeServer(DeviceRequestHandler& handler, ControlCommands& commands)
    : handler_(handler), commands_(commands), quit_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

bool PipeServer::Listen(std::string& error) {
  const std::pair<const char*, bool> pipes[] = {{DeviceContract::kControlPipePath, true},
                                                {DeviceContract::kNtPipePath, false},
                                                {DeviceContract::kW95PipePath, false}};
  for (const auto& [path, control] : pipes) {
    HANDLE first = CreatePipeInstance(path, true);
    if (first == INVALID_HANDLE_VALUE) {
      error = std::string("cannot create ") + path + " (is another virtual scanner running?)";
      return false;
    }
    listeners_.push_back({path, control, first});
  }
  return true;
}

// Each connection gets its own thread: port libraries keep theirs open for
// as long as they are loaded, in any number of processes.
void PipeServer::Run() {
  for (const Listener& listener : listeners_) {
    auto serve = listener.control ? &PipeServer::ServeControl : &PipeServer::ServeDevice;
    AcceptConnections(listener.path, listener.first, kListeningInstances,
                      [this, serve](HANDLE pipe) { StartConnectionThread(serve, pipe); });
  }
  WaitForSingleObject(quit_, INFINITE);
}

// The system's own thread call: a connection thread made through the C++
// runtime's threads and detached at once sometimes never ran on a loaded
// machine, and its client then waited for an answer for ever. A thread that
// cannot be made drops the connection, which the client sees as a failure.
void PipeServer::StartConnectionThread(Serve serve, HANDLE pipe) {
  auto* job = new Connection{this, serve, pipe};
  HANDLE thread = CreateThread(nullptr, 0, RunConnection, job, 0, nullptr);
  if (thread) {
    CloseHandle(thread);
    return;
  }
  delete job;
  DisconnectNamedPipe(pipe);
  CloseHandle(pipe);
}

DWORD WINAPI PipeServer::RunConnection(LPVOID context) {
  const std::unique_ptr<Connection> job(static_cast<Connection*>(context));
  (job->server->*job->serve)(job->pipe);
  return 0;
}

void PipeServer::ServeDevice(HANDLE pipe) {
  int user;
  {
    std::lock_guard<std::mutex> lock(scanner_);
    user = handler_.Connect();
  }
  while (ServeOneRequest(pipe, user)) {
  }
  {
    std::lock_guard<std::mutex> lock(scanner_);
    handler_.Disconnect(user);
  }
  DisconnectNamedPipe(pipe);
  CloseHandle(pipe);
}

bool PipeServer::ServeOneRequest(HANDLE pipe, int user) {
  RequestHeader header;
  if (!ReadExact(pipe, &header, sizeof header)) return false;
  if (header.recordSize > PipeProtocol::kMaxRecord || header.replySize > PipeProtocol::kMaxReply ||
      header.dataInSize > PipeProtocol::kMaxTransfer || header.dataOutSize > PipeProtocol::kMaxTransfer)
    return false;  // not a client of ours: drop the connection
  DeviceRequestHandler::Request request;
  request.function = DeviceContract::FunctionOf(header.code);
  request.record.resize(header.recordSize);
  request.dataIn.resize(header.dataInSize);
  request.replySize = header.replySize;
  request.dataOutSize = header.dataOutSize;
  if (!ReadExact(pipe, request.record.data(), header.recordSize) ||
      !ReadExact(pipe, request.dataIn.data(), header.dataInSize))
    return false;
  DeviceRequestHandler::Reply reply;
  {
    std::lock_guard<std::mutex> lock(scanner_);
    reply = handler_.Handle(user, request);
  }
  ReplyHeader out{reply.ok ? PipeProtocol::kStatusOk : PipeProtocol::kStatusFailed,
                  static_cast<uint32_t>(reply.reply.size()), static_cast<uint32_t>(reply.dataOut.size())};
  return WriteAll(pipe, &out, sizeof out) && WriteAll(pipe, reply.reply.data(), out.replySize) &&
         WriteAll(pipe, reply.dataOut.data(), out.dataOutSize);
}

void PipeServer::ServeControl(HANDLE pipe) {
  std::string line;
  char c = 0;
  while (line.size() < kMaxControlLine && ReadExact(pipe, &c, 1) && c != '\n') line += c;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::string answer;
  if (line == "quit") {
    answer = "ok";
  } else {
    std::lock_guard<std::mutex> lock(scanner_);
    answer = commands_.Run(line);
  }
  answer += "\n";
  WriteAll(pipe, answer.data(), static_cast<uint32_t>(answer.size()));
  FlushFileBuffers(pipe);
  DisconnectNamedPipe(pipe);
  CloseHandle(pipe);
  if (line == "quit") Stop();
}
