// The four capability containers as byte layouts in movable memory, and the
// reading of a one-value container that the application sends.
#pragma once

#include "TwainMemory.h"
#include "TwainRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CapContainers {
 public:
  explicit CapContainers(TwainMemory& memory) : memory_(memory) {}

  // Each fills hContainer and ConType; false when no memory could be had.
  bool OneValue(TW_CAPABILITY& cap, TW_UINT16 itemType, TW_UINT32 item);
  bool Range(TW_CAPABILITY& cap, TW_UINT16 itemType, const TW_RANGE& values);
  bool Enumeration(TW_CAPABILITY& cap, TW_UINT16 itemType, const std::vector<TW_UINT32>& items,
                   TW_UINT32 currentIndex, TW_UINT32 defaultIndex);
  bool Array(TW_CAPABILITY& cap, TW_UINT16 itemType, const std::vector<TW_UINT32>& items);

  // The item of a one-value container read by its item type; false for a
  // missing or short block.
  bool ReadOneValue(const TW_CAPABILITY& cap, TW_UINT32& item);

  static size_t ItemSize(TW_UINT16 itemType);

 private:
  uint8_t* Begin(TW_CAPABILITY& cap, TW_UINT16 conType, size_t bytes);
  void End(TW_CAPABILITY& cap);
  static void WriteItems(uint8_t* at, TW_UINT16 itemType, const std::vector<TW_UINT32>& items);

  TwainMemory& memory_;
};
