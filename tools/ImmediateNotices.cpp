/*
 * Replaces a module's imported GetProcAddress with RedirectingLookup. When that module looks up
 * "DSM_Entry" by name, it receives NotifyingEntry instead of the real entry. NotifyingEntry
 * forwards each call to the real entry and then passes the message of every DG_CONTROL/DAT_NULL
 * call to the installed handler. Stop only clears the handler, leaving the redirect in place, so
 * later calls are simply forwarded. The three file-level pointers are shared by every Install.
 */
#include "ImmediateNotices.h"

#include <cstring>

namespace {

using GetProcAddressFn = FARPROC(WINAPI*)(HMODULE, LPCSTR);
using DsmEntryFn = TW_UINT16(WINAPI*)(TW_IDENTITY*, TW_IDENTITY*, TW_UINT32, TW_UINT16, TW_UINT16, TW_MEMREF);

GetProcAddressFn systemLookup = nullptr;
DsmEntryFn managerEntry = nullptr;
std::function<void(TW_UINT16)> noticeHandler;

TW_UINT16 WINAPI NotifyingEntry(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 dg, TW_UINT16 dat,
                                TW_UINT16 msg, TW_MEMREF data) {
  // The manager runs first, so the handler sees each message after the manager has returned from
  // it.
  const TW_UINT16 rc = managerEntry(origin, destination, dg, dat, msg, data);
  if (dg == DG_CONTROL && dat == DAT_NULL && noticeHandler) noticeHandler(msg);
  return rc;
}

FARPROC WINAPI RedirectingLookup(HMODULE module, LPCSTR name) {
  const FARPROC found = systemLookup(module, name);
  // Values at or below 0xFFFF are ordinals passed in place of a string, so they must not be read
  // with strcmp.
  const bool byName = reinterpret_cast<uintptr_t>(name) > 0xFFFF;
  if (!found || !byName || std::strcmp(name, "DSM_Entry") != 0) return found;
  managerEntry = reinterpret_cast<DsmEntryFn>(reinterpret_cast<void*>(found));
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&NotifyingEntry));
}

// The import address slot of `name` in the module, whichever library it
// comes from; null when the module does not import it by name.
void** ImportSlot(HMODULE module, const char* name) {
  auto* base = reinterpret_cast<uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress) return nullptr;
  for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); library->Name;
       ++library) {
    // The names table comes from OriginalFirstThunk, or from FirstThunk when OriginalFirstThunk is
    // zero. The slots always come from FirstThunk.
    const DWORD namesAt = library->OriginalFirstThunk ? library->OriginalFirstThunk : library->FirstThunk;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + namesAt);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

}  // namespace

bool ImmediateNotices::Install(HMODULE source, std::function<void(TW_UINT16)> handler) {
  void** slot = source ? ImportSlot(source, "GetProcAddress") : nullptr;
  if (!slot) return false;
  DWORD protection = 0;
  if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return false;
  // On a repeated Install the slot already holds RedirectingLookup. Keeping the saved real pointer
  // stops systemLookup from pointing back at RedirectingLookup and calling itself.
  if (*slot != reinterpret_cast<void*>(&RedirectingLookup))
    systemLookup = reinterpret_cast<GetProcAddressFn>(*slot);
  *slot = reinterpret_cast<void*>(&RedirectingLookup);
  // The slot's original page protection is restored after the write.
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  noticeHandler = std::move(handler);
  return true;
}

void ImmediateNotices::Stop() { noticeHandler = nullptr; }
