// OEM_LoadString, OEM_GetCompanyName, OEM_GetOEMModelName and
// OEM_GetDriverVersion.
#include "COemApp.h"
#include "OemTexts.h"
#include "zqoem32.h"

#include "StringRing.h"

#include <string.h>

#include <algorithm>
#include <iterator>

namespace {

StringRing<4096> textRing;
StringRing<256> companyRing;
char modelName[40];
char version[40];

constexpr int kVersionId = 1003;
constexpr size_t kLongestKey = 39;  // of a model key looked up in "model_list"

// OEM text id -> string-table id.
constexpr int kOemTexts[][2] = {
    {1000, 1},   {1001, 2},   {1002, 3},   {1004, 5},   {1006, 6},   {2018, 35},  {2019, 36},  {2021, 37},
    {2022, 38},  {2024, 39},  {2025, 40},  {2026, 42},  {2027, 41},  {2028, 43},  {2029, 44},
};

// The INI value into a 40-byte buffer (at most 39 characters).
const char* ReadIni(char (&buffer)[40], unsigned sectionText, const char* key, unsigned defaultText) {
  GetPrivateProfileStringA(LoadOemText(sectionText).c_str(), key, LoadOemText(defaultText).c_str(), buffer,
                           sizeof buffer, TheOemApp().IniPath().c_str());
  return buffer;
}

}  // namespace

extern "C" const char* __cdecl OEM_LoadString(int id) {
  if (id == kVersionId) return OEM_GetDriverVersion();
  const auto* entry =
      std::find_if(std::begin(kOemTexts), std::end(kOemTexts), [id](const int(&e)[2]) { return e[0] == id; });
  return entry == std::end(kOemTexts) ? nullptr : textRing.Copy(LoadOemText(static_cast<unsigned>((*entry)[1])));
}

extern "C" const char* __cdecl OEM_GetCompanyName(void) { return companyRing.Copy(LoadOemText(kCompanyText)); }

extern "C" const char* __cdecl OEM_GetOEMModelName(const char* modelKey) {
  // A null key would ask for the list of all keys, an empty one names none.
  if (!modelKey || !*modelKey) {
    const std::string fallback = LoadOemText(kModelDefaultText);
    lstrcpynA(modelName, fallback.c_str(), sizeof modelName);
    return modelName;
  }
  const std::string key(modelKey, strnlen(modelKey, kLongestKey));
  return ReadIni(modelName, kModelSectionText, key.c_str(), kModelDefaultText);
}

extern "C" const char* __cdecl OEM_GetDriverVersion(void) {
  return ReadIni(version, kVersionSectionText, LoadOemText(kVersionKeyText).c_str(), kVersionDefaultText);
}
