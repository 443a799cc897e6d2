/*
 * Keeps at most one extra load count of this module in held; Drop clears held before FreeLibrary,
 * so Held reads false afterwards.
 */
#include "ModuleSelfReference.h"

#include "ThisModule.h"

namespace {

HMODULE held = nullptr;

}  // namespace

void ModuleSelfReference::Take() {
  if (held) return;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(ThisModule()), &held);
}

void ModuleSelfReference::Drop() {
  if (!held) return;
  HMODULE module = held;
  held = nullptr;
  FreeLibrary(module);
}

bool ModuleSelfReference::Held() { return held != nullptr; }
