// OEM_GetAutoRunInfo: the auto-run switches and lists of the edition. This
// edition has no auto-run texts, so every switch reads 0 and every number 0.
#include "AutoRunList.h"
#include "OemTexts.h"
#include "zqoem32.h"

#include <string.h>

namespace {

constexpr unsigned kFlagTexts[6] = {21, 30, 22, 23, 24, 29};
constexpr unsigned kListTexts[4] = {31, 32, 33, 34};

}  // namespace

extern "C" void __cdecl OEM_GetAutoRunInfo(AutoRunInfo* info) {
  if (!info) return;
  for (int i = 0; i < 6; ++i) info->Flags[i] = _stricmp(LoadOemText(kFlagTexts[i]).c_str(), "TRUE") == 0 ? 1 : 0;
  for (int list = 0; list < 4; ++list) {
    const std::string text = LoadOemText(kListTexts[list]);
    for (int field = 0; field < 4; ++field) info->Lists[list][field] = AutoRunListField(text, field);
  }
}
