/*
 * Tries the candidate libraries in the order the platform and display call for and stops at the
 * first one that loads. A library that loads but lacks its entry points is freed, and no further
 * candidate is tried.
 */
#include "SkinLibraryBinding.h"

#include <vector>

SkinBinding BindSkinLibrary(SkinLoader& loader, bool windowsNt, bool paletteDisplay, const std::string& path256,
                            const std::string& pathHighColour) {
  std::vector<std::string> order;
  if (windowsNt)
    order = {path256};
  else if (paletteDisplay)
    order = {path256, pathHighColour};
  else
    order = {pathHighColour, path256};
  SkinBinding binding;
  for (const std::string& path : order) {
    binding.path = path;
    if (!loader.Load(path)) continue;
    binding.bound = loader.ResolveEntryPoints();
    if (!binding.bound) loader.Free();
    break;
  }
  return binding;
}
