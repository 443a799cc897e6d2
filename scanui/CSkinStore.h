// The skin pictures of the scan dialog and its settings panel: per skinned
// control id the list of its state pictures, loaded from the skin library.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "CUiDib.h"
#include "UiEnvironment.h"

// Index = state; null for a state without a usable picture.
using PictureList = std::vector<std::unique_ptr<CUiDib>>;

class CSkinStore {
 public:
  // Holds the skin library for its own life: its pictures live in the
  // library, and the store gives them back to it at the end.
  explicit CSkinStore(const SkinFunctions& skin);
  CSkinStore(const CSkinStore&) = delete;
  CSkinStore& operator=(const CSkinStore&) = delete;
  ~CSkinStore();

  void LoadDialogSet();
  void LoadPanelSet();
  void FreeDialogSet();
  void FreePanelSet();
  void FreeAll();
  // The list of one of the dialog's or panel's ids; null for any other id.
  const PictureList* GetStates(UINT id) const;
  // State s of the id, null when missing.
  CUiDib* Picture(UINT id, size_t state) const;

  static const std::vector<UINT>& DialogIds();
  static const std::vector<UINT>& PanelIds();

 private:
  void LoadStates(PictureList& list, UINT id);
  void FreeStates(PictureList& list, UINT id);
  void Load(const std::vector<UINT>& ids, bool& loaded);
  void Free(const std::vector<UINT>& ids, bool& loaded);

  SkinFunctions skin_;
  HMODULE library_ = nullptr;
  bool dialogSetLoaded_ = false;
  bool panelSetLoaded_ = false;
  std::map<UINT, PictureList> lists_;
};
