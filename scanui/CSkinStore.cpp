/*
 * Keeps, for each skinned control id of the scan dialog and the settings panel, the list of its
 * state pictures, built through the skin library's functions. The constructor creates an empty
 * list for every id, so GetStates gives a non-null list for a known id even before loading. Load
 * and Free work on one id set at a time, and a flag per set turns repeated calls into no-ops.
 * Pictures come from GetCtrlStateCount and GetBmpRes and are released through FreeBmpRes.
 */
#include "CSkinStore.h"

const std::vector<UINT>& CSkinStore::DialogIds() {
  static const std::vector<UINT> ids = {2063, 4013, 4014, 2062, 2060, 2031, 2030, 2032, 2020, 2025,
                                        2050, 2053, 2051, 2052, 2055, 2056, 2010, 2011, 2012, 2013,
                                        2000, 2004, 2033, 2040, 2070, 2071, 4020, 2081, 2080, 2082};
  return ids;
}

const std::vector<UINT>& CSkinStore::PanelIds() {
  static const std::vector<UINT> ids = {3062, 3000, 3005, 3020, 3021, 3022, 3023, 3024, 3025, 3026,
                                        3027, 3040, 3041, 3042, 3043, 3050, 3051, 3052, 3053, 3054,
                                        3060, 3061, 3010, 3011, 3012, 3013, 3014, 3015, 3016, 3017};
  return ids;
}

CSkinStore::CSkinStore(const SkinFunctions& skin) : skin_(skin) {
  // operator[] creates an empty list for each id. The dialog ids and panel ids do not overlap, so
  // each id belongs to exactly one set.
  for (UINT id : DialogIds()) lists_[id];
  for (UINT id : PanelIds()) lists_[id];
  if (skin_.GetBmpRes)
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(skin_.GetBmpRes), &library_);
}

CSkinStore::~CSkinStore() {
  FreeAll();
  if (library_) FreeLibrary(library_);
}

void CSkinStore::LoadDialogSet() { Load(DialogIds(), dialogSetLoaded_); }
void CSkinStore::LoadPanelSet() { Load(PanelIds(), panelSetLoaded_); }
void CSkinStore::FreeDialogSet() { Free(DialogIds(), dialogSetLoaded_); }
void CSkinStore::FreePanelSet() { Free(PanelIds(), panelSetLoaded_); }

void CSkinStore::FreeAll() {
  FreeDialogSet();
  FreePanelSet();
}

const PictureList* CSkinStore::GetStates(UINT id) const {
  const auto found = lists_.find(id);
  return found == lists_.end() ? nullptr : &found->second;
}

CUiDib* CSkinStore::Picture(UINT id, size_t state) const {
  const PictureList* list = GetStates(id);
  return list && state < list->size() ? (*list)[state].get() : nullptr;
}

void CSkinStore::Load(const std::vector<UINT>& ids, bool& loaded) {
  // Also does nothing when either skin function is missing, and the flag then stays false.
  if (loaded || !skin_.GetCtrlStateCount || !skin_.GetBmpRes) return;
  for (UINT id : ids) LoadStates(lists_[id], id);
  loaded = true;
}

void CSkinStore::Free(const std::vector<UINT>& ids, bool& loaded) {
  if (!loaded) return;
  for (UINT id : ids) FreeStates(lists_[id], id);
  loaded = false;
}

void CSkinStore::LoadStates(PictureList& list, UINT id) {
  list.clear();
  list.resize(skin_.GetCtrlStateCount(id));
  for (size_t state = 0; state < list.size(); ++state) {
    const void* picture = skin_.GetBmpRes(id, static_cast<int>(state));
    // A state with no resource, or whose Prepare fails, stays null.
    if (!picture) continue;
    auto dib = std::make_unique<CUiDib>(picture);
    if (dib->Prepare()) list[state] = std::move(dib);
  }
}

void CSkinStore::FreeStates(PictureList& list, UINT id) {
  // Destroys the CUiDib objects before the skin releases the resources they were made from.
  list.clear();
  if (skin_.FreeBmpRes) skin_.FreeBmpRes(id);
}
