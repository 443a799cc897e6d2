/*
 * Builds capability replies in movable memory: Begin allocates a block, records its handle and
 * container type in the capability and locks it, the builder copies a header and its items in, and
 * End unlocks it so the handle can be handed over. ReadOneValue goes the other way for a block the
 * application sent, checking its size before locking it.
 */
#include "CapContainers.h"

#include <cstring>

size_t CapContainers::ItemSize(TW_UINT16 itemType) {
  switch (itemType) {
    case TWTY_INT8: case TWTY_UINT8: return 1;
    case TWTY_INT16: case TWTY_UINT16: case TWTY_BOOL: return 2;
    case TWTY_FRAME: return 16;
    case TWTY_STR32: return 34;
    case TWTY_STR64: return 66;
    case TWTY_STR128: return 130;
    case TWTY_STR255: return 256;
    // Four bytes for the 32-bit types, FIX32 among them, and for any type not listed.
    default: return 4;
  }
}

uint8_t* CapContainers::Begin(TW_CAPABILITY& cap, TW_UINT16 conType, size_t bytes) {
  TW_HANDLE handle = memory_.Alloc(bytes);
  // On failure the capability is left untouched.
  if (!handle) return nullptr;
  cap.hContainer = handle;
  cap.ConType = conType;
  return static_cast<uint8_t*>(memory_.Lock(handle));
}

void CapContainers::End(TW_CAPABILITY& cap) { memory_.Unlock(cap.hContainer); }

void CapContainers::WriteItems(uint8_t* at, TW_UINT16 itemType, const std::vector<TW_UINT32>& items) {
  const size_t size = ItemSize(itemType);
  for (TW_UINT32 item : items) {
    // Items are little-endian values no wider than 32 bits.
    std::memcpy(at, &item, size < 4 ? size : 4);
    at += size;
  }
}

bool CapContainers::OneValue(TW_CAPABILITY& cap, TW_UINT16 itemType, TW_UINT32 item) {
  uint8_t* block = Begin(cap, TWON_ONEVALUE, sizeof(TW_ONEVALUE));
  if (!block) return false;
  TW_ONEVALUE value{itemType, item};
  std::memcpy(block, &value, sizeof value);
  End(cap);
  return true;
}

bool CapContainers::Range(TW_CAPABILITY& cap, TW_UINT16 itemType, const TW_RANGE& values) {
  uint8_t* block = Begin(cap, TWON_RANGE, sizeof(TW_RANGE));
  if (!block) return false;
  TW_RANGE range = values;
  range.ItemType = itemType;
  std::memcpy(block, &range, sizeof range);
  End(cap);
  return true;
}

bool CapContainers::Enumeration(TW_CAPABILITY& cap, TW_UINT16 itemType, const std::vector<TW_UINT32>& items,
                                TW_UINT32 currentIndex, TW_UINT32 defaultIndex) {
  // Header up to ItemList plus the items, e.g. three UINT16 items add 6 bytes; only the header
  // part of head is copied.
  uint8_t* block = Begin(cap, TWON_ENUMERATION, offsetof(TW_ENUMERATION, ItemList) + ItemSize(itemType) * items.size());
  if (!block) return false;
  TW_ENUMERATION head{itemType, static_cast<TW_UINT32>(items.size()), currentIndex, defaultIndex, {0}};
  std::memcpy(block, &head, offsetof(TW_ENUMERATION, ItemList));
  WriteItems(block + offsetof(TW_ENUMERATION, ItemList), itemType, items);
  End(cap);
  return true;
}

bool CapContainers::Array(TW_CAPABILITY& cap, TW_UINT16 itemType, const std::vector<TW_UINT32>& items) {
  uint8_t* block = Begin(cap, TWON_ARRAY, offsetof(TW_ARRAY, ItemList) + ItemSize(itemType) * items.size());
  if (!block) return false;
  TW_ARRAY head{itemType, static_cast<TW_UINT32>(items.size()), {0}};
  std::memcpy(block, &head, offsetof(TW_ARRAY, ItemList));
  WriteItems(block + offsetof(TW_ARRAY, ItemList), itemType, items);
  End(cap);
  return true;
}

bool CapContainers::ReadOneValue(const TW_CAPABILITY& cap, TW_UINT32& item) {
  if (!cap.hContainer || memory_.Size(cap.hContainer) < sizeof(TW_ONEVALUE)) return false;
  const auto* block = static_cast<const uint8_t*>(memory_.Lock(cap.hContainer));
  if (!block) return false;
  TW_ONEVALUE value;
  std::memcpy(&value, block, sizeof value);
  memory_.Unlock(cap.hContainer);
  // The item is trimmed to its type's width: an INT16 of -1 sent as 0xFFFFFFFF reads back as
  // 0xFFFF.
  switch (ItemSize(value.ItemType)) {
    case 1: item = value.Item & 0xFF; break;
    case 2: item = value.Item & 0xFFFF; break;
    default: item = value.Item; break;
  }
  return true;
}
