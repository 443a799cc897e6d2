// ScanRequest::UserPattern is a 32-bit field. The i686 build keeps the
// pattern's address in it. The addresses of the x86_64 build do not fit, so
// there the field holds a number in the process's own pattern table, which
// every module of the process (the caller's and the driver) reaches through
// one file mapping named after the process. Callers fill the field with Of
// and the driver reads it with Pattern.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace UserPatternField {

#if defined(_WIN64)

namespace detail {

struct Table {
  static constexpr LONG kSlots = 255;
  volatile LONG next;
  const uint8_t* patterns[kSlots];
};

// The mapping stays open for the life of the process.
inline Table* TheTable() {
  static Table* const table = [] {
    char name[64];
    std::snprintf(name, sizeof name, "Local\\ZqUserPatterns:%lu", GetCurrentProcessId());
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Table), name);
    return mapping ? static_cast<Table*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Table)))
                   : nullptr;
  }();
  return table;
}

}  // namespace detail

// The field for a pattern the caller keeps alive while the request is used;
// the table keeps the latest 255 patterns.
inline uint32_t Of(const uint8_t* pattern) {
  detail::Table* table = detail::TheTable();
  if (!pattern || !table) return 0;
  for (LONG i = 0; i < detail::Table::kSlots; ++i)
    if (table->patterns[i] == pattern) return uint32_t(i + 1);
  const LONG slot = (InterlockedIncrement(&table->next) - 1) % detail::Table::kSlots;
  table->patterns[slot] = pattern;
  return uint32_t(slot + 1);
}

inline const uint8_t* Pattern(uint32_t field) {
  detail::Table* table = detail::TheTable();
  return table && field >= 1 && field <= uint32_t(detail::Table::kSlots) ? table->patterns[field - 1] : nullptr;
}

#else

inline uint32_t Of(const uint8_t* pattern) { return uint32_t(reinterpret_cast<uintptr_t>(pattern)); }
inline const uint8_t* Pattern(uint32_t field) { return reinterpret_cast<const uint8_t*>(uintptr_t(field)); }

#endif

}  // namespace UserPatternField
