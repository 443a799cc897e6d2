/*
 * Exports the driver's name lists. Each Enum_ function turns a ';'-separated text into a list of
 * zero-ended names; the text is loaded through STR_LoadString by id, or held here for quality. The
 * Find_ functions enumerate into a local kNameListBytes buffer, then look up a name with
 * FindListName or a code with ListNameAt. Filter and halftone lists take their count from the
 * image library and their names from the string library.
 */
#include "NameLists.h"

#include "CHalftone.h"
#include "CSpatialFilter.h"
#include "NameList.h"
#include "ZqStr32.h"

#include <algorithm>
#include <cstring>

namespace {

enum ListTextId {
  kCommModeText = 3001,
  kScannerTypeText = 3002,
  kAttachmentText = 3003,
  kScanModeText = 3004,
  kImgChannelText = 3005,
  kFilterText = 3006,
  kHTPatternText = 3007,
};

// The closing ';;' gives an empty name that ends the list after Q7.
const char kQualityText[] = "None;Lossless(Q0);Lossy Q1;Lossy Q2;Lossy Q3;Lossy Q4;Q5;Q6;Q7;;";

}  // namespace

// The texts come from another library, so the list is kept within
// kNameListBytes: names that do not fit are dropped.
int SplitNames(const char* text, char* out) {
  int used = 0;
  int count = 0;
  // The loop stops at an empty name, where the next ';' sits at text itself. Text after the last
  // ';' is never copied.
  for (const char* semicolon; (semicolon = std::strchr(text, ';')) != nullptr && semicolon != text;
       text = semicolon + 1) {
    int length = static_cast<int>(semicolon - text);
    // Leaves room for this name's zero and the list's closing zero. With 250 bytes used, a
    // 4-character name needs 256 and fits; a 5-character one ends the list.
    if (used + length + 2 > kNameListBytes) break;
    std::memcpy(out + used, text, length);
    used += length;
    out[used++] = '\0';
    ++count;
  }
  out[used] = '\0';
  return count;
}

namespace {

const char* LoadText(int id) {
  const char* text = STR_LoadString(id);
  // A missing string reads as empty, which EnumText reports as -1.
  return text ? text : "";
}

int EnumText(const char* text, char* buffer) {
  if (!buffer) return -1;
  // An empty text gives an empty list and -1 rather than a count of 0, so FindId fails and
  // FindName looks in an empty list.
  if (!*text) {
    buffer[0] = buffer[1] = '\0';
    return -1;
  }
  return SplitNames(text, buffer);
}

int EnumList(int id, char* buffer) { return EnumText(LoadText(id), buffer); }

using EnumFunction = int (*)(char*);

int FindId(EnumFunction enumerate, const char* name) {
  char list[kNameListBytes];
  // When the list cannot be built, the name is not looked up.
  if (enumerate(list) < 0) return -1;
  return static_cast<int16_t>(FindListName(list, name));
}

int FindName(EnumFunction enumerate, int code, char* out) {
  char list[kNameListBytes];
  if (enumerate(list) < 0) list[0] = '\0';
  // The code is read as 16 bits and a negative value becomes 0, so -1 and 65536 both name the
  // first entry.
  const char* name = ListNameAt(list, std::max<int>(static_cast<int16_t>(code), 0));
  // With no out buffer, 1 is returned even when the code has a name.
  if (!out) return 1;
  std::strcpy(out, name ? name : "");
  return name ? 0 : 1;
}

// These adapters let Enum_Filter and Enum_HTPattern, which return int16_t, serve as an
// EnumFunction.
int EnumFilterList(char* buffer) { return Enum_Filter(buffer); }
int EnumPatternList(char* buffer) { return Enum_HTPattern(buffer); }

}  // namespace

extern "C" {

int Enum_CommMode(char* buffer) { return EnumList(kCommModeText, buffer); }
int Find_CommModeID(const char* name) { return FindId(Enum_CommMode, name); }
int Find_CommModeName(int code, char* out) { return FindName(Enum_CommMode, code, out); }

int Enum_ScannerType(char* buffer) { return EnumList(kScannerTypeText, buffer); }
int Find_ScannerTypeID(const char* name) { return FindId(Enum_ScannerType, name); }
int Find_ScannerTypeName(int code, char* out) { return FindName(Enum_ScannerType, code, out); }

int Enum_Attachment(char* buffer) { return EnumList(kAttachmentText, buffer); }
int Find_AttachmentID(const char* name) { return FindId(Enum_Attachment, name); }
int Find_AttachmentName(int code, char* out) { return FindName(Enum_Attachment, code, out); }

int Enum_ScanMode(char* buffer) { return EnumList(kScanModeText, buffer); }
int Find_ScanModeID(const char* name) { return FindId(Enum_ScanMode, name); }
int Find_ScanModeName(int code, char* out) { return FindName(Enum_ScanMode, code, out); }

int Enum_ScanQuality(char* buffer) { return EnumText(kQualityText, buffer); }
int Find_ScanQualityID(const char* name) { return FindId(Enum_ScanQuality, name); }
int Find_ScanQualityName(int code, char* out) { return FindName(Enum_ScanQuality, code, out); }

int Enum_ImgChannel(char* buffer) { return EnumList(kImgChannelText, buffer); }
int Find_ImgChannelID(const char* name) { return FindId(Enum_ImgChannel, name); }
int Find_ImgChannelName(int code, char* out) { return FindName(Enum_ImgChannel, code, out); }

// The image library's English names are replaced by the string library's;
// the user-defined filter and pattern have no name in either list.
int16_t Enum_Filter(char* buffer) {
  // The count is taken before the names are overwritten, so it stays the image library's count
  // whatever number of names SplitNames writes.
  int16_t count = CSpatialFilter::EnumMasks(buffer);
  if (buffer) SplitNames(LoadText(kFilterText), buffer);
  return count;
}
int Find_FilterID(const char* name) { return FindId(EnumFilterList, name); }
int Find_FilterName(int code, char* out) { return FindName(EnumFilterList, code, out); }

int16_t Enum_HTPattern(char* buffer) {
  int16_t count = CHalftone::EnumPattern(buffer);
  if (buffer) SplitNames(LoadText(kHTPatternText), buffer);
  return count;
}
int Find_HTPatternID(const char* name) { return FindId(EnumPatternList, name); }
int Find_HTPatternName(int code, char* out) { return FindName(EnumPatternList, code, out); }
}
