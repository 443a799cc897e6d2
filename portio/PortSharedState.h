#pragma once

#include <cstddef>
#include <cstdint>

// The data every process that loads the same port library file shares
// (section .MYSEG_F, zero at first load). Its layout is an interface between
// processes.
struct SharedPortState {
  static constexpr int kSlots = 5;
  int32_t io_in_progress;        // bracketed requests under way in all processes
  int32_t reserved1;
  int32_t scan_touched[kSlots];  // per slot: scanner traffic since its monitor last looked
  int32_t reserved2;
  int32_t slot_in_use[kSlots];   // per slot: taken by a loaded instance
};
static_assert(sizeof(SharedPortState) == 52, "shared section layout");
static_assert(offsetof(SharedPortState, scan_touched) == 8, "shared section layout");
static_assert(offsetof(SharedPortState, slot_in_use) == 32, "shared section layout");

// Which process holds how many brackets open (section .MYSEG_R), so that the
// brackets of a process that died inside one can be taken back from
// io_in_progress, and its slot freed.
struct SharedBracketOwners {
  static constexpr int kEntries = 8;
  uint32_t pid[kEntries];    // 0: entry free
  int32_t slot[kEntries];    // the process's claimed slot, -1 none
  int32_t depth[kEntries];   // its share of io_in_progress
};
static_assert(sizeof(SharedBracketOwners) == 96, "shared section layout");
