/*
 * Replaces the program's global operator new and delete with versions that count live blocks over
 * malloc and free. They can also flag when one watched block is freed, so tests can see growth and
 * whether a given object is deleted.
 */
#include "LiveAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_live{0};
std::atomic<const void*> g_watched{nullptr};
std::atomic<bool> g_watchedFreed{false};

}  // namespace

long LiveAllocations() { return g_live.load(); }

void WatchBlock(const void* block) {
  g_watchedFreed = false;
  g_watched = block;
}

bool WatchedBlockFreed() { return g_watchedFreed.load(); }

void* operator new(std::size_t size) {
  // A zero-size request still takes one byte so each call gets a block of its own.
  void* const block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  ++g_live;
  return block;
}

void operator delete(void* block) noexcept {
  if (!block) return;
  --g_live;
  if (block == g_watched.load()) g_watchedFreed = true;
  std::free(block);
}

// The sized form forwards so both forms of delete count and check the watched block.
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
