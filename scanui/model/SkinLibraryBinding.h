// Which skin library the scan dialog binds: on Windows NT the 256-colour one
// only; on Windows 95/98 the one that suits the display first, then the
// other. A library counts only with all five entry points.
#pragma once

#include <string>

class SkinLoader {
 public:
  virtual ~SkinLoader() = default;
  virtual bool Load(const std::string& path) = 0;
  // Resolves the five entry points of the loaded library.
  virtual bool ResolveEntryPoints() = 0;
  virtual void Free() = 0;
};

struct SkinBinding {
  bool bound = false;
  std::string path;  // the library loaded, or the one tried last
};

SkinBinding BindSkinLibrary(SkinLoader& loader, bool windowsNt, bool paletteDisplay, const std::string& path256,
                            const std::string& pathHighColour);
