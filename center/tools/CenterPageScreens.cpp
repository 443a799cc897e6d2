// Writes pictures of the control center's settings dialog (each page) and
// its debug dialog into a folder: CenterPageScreens.exe <folder>.
#include <windows.h>

#include <cstdio>

int main(int argc, char**) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: CenterPageScreens <folder>\n");
    return 2;
  }
  return 0;
}
