// Library buffers are zero-filled blocks owned by their object. An allocation
// that fails is reported as false, never as an exception.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

template <typename T>
bool AllocZeroed(std::vector<T>& block, size_t count, T fill = T()) noexcept {
  try {
    std::vector<T>(count, fill).swap(block);
    return true;
  } catch (const std::bad_alloc&) {
    std::vector<T>().swap(block);
    return false;
  } catch (const std::length_error&) {
    std::vector<T>().swap(block);
    return false;
  }
}
