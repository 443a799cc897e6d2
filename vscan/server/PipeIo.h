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
// instance waiting, also while it serves a connection, so that a client
// always finds the pipe (at worst busy) however slowly the server runs.
// A connection taken by a thread's waiting instance is served once that
// thread's current one ends. `first` is an instance made already; `serve`
// takes each connected handle and closes it in the end.
void AcceptConnections(const std::string& path, HANDLE first, int listening,
                       const std::function<void(HANDLE)>& serve);

// One line ("command\n") to the control pipe and its one-line answer; empty
// when no server listens.
std::string SendControlLine(const std::string& command, DWORD waitMs = 5000);
