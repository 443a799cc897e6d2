#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// Whole transfers on a byte-mode pipe handle.
bool ReadExact(HANDLE pipe, void* buffer, uint32_t length);
bool WriteAll(HANDLE pipe, const void* buffer, uint32_t length);

// One line ("command\n") to the control pipe and its one-line answer; empty
// when no server listens.
std::string SendControlLine(const std::string& command, DWORD waitMs = 5000);
