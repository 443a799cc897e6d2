// The allocations of this test program made through operator new and not yet
// given back: a window object that outlives its window shows up as growth.
#pragma once

long LiveAllocations();

// Watches one block of operator new: whether it was given back since.
void WatchBlock(const void* block);
bool WatchedBlockFreed();
