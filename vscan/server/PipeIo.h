#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

// Whole transfers on a byte-mode pipe handle.
bool ReadExact(HANDLE pipe, void* buffer, uint32_t length);
bool WriteAll(HANDLE pipe, const void* buffer, uint32_t length);

// A byte-mode duplex instance of the pipe `path`; the first one claims the
// name (and fails when another server holds it).
HANDLE CreatePipeInstance(const std::string& path, bool first);

// Serves connections to `path` from `listening` threads, each with an
// instance waiting, so that a client always finds one while the server is
// between connections, however slowly it runs. `first` is an instance made
// already; `serve` takes each connected handle and closes it in the end.
void AcceptConnections(const std::string& path, HANDLE first, int listening,
                       const std::function<void(HANDLE)>& serve);

// One line ("command\n") to the control pipe and its one-line answer; empty
// when no server listens.
std::string SendControlLine(const std::string& command, DWORD waitMs = 5000);
