// The name lists of the driver's code sets: Enum_X fills a buffer of at least
// 256 bytes with the names (each zero-ended, the list ended by an empty name)
// and returns their count; Find_XID turns a name (any case) into its code, -1
// when unknown; Find_XName copies the name of a code into out and returns 0,
// or leaves "" and returns non-zero past the list's end.
#pragma once

#include <cstdint>

extern "C" {

int Enum_CommMode(char* buffer);
int Find_CommModeID(const char* name);
int Find_CommModeName(int code, char* out);

int Enum_ScannerType(char* buffer);
int Find_ScannerTypeID(const char* name);
int Find_ScannerTypeName(int code, char* out);

int Enum_Attachment(char* buffer);
int Find_AttachmentID(const char* name);
int Find_AttachmentName(int code, char* out);

int Enum_ScanMode(char* buffer);
int Find_ScanModeID(const char* name);
int Find_ScanModeName(int code, char* out);

int Enum_ScanQuality(char* buffer);
int Find_ScanQualityID(const char* name);
int Find_ScanQualityName(int code, char* out);

int Enum_ImgChannel(char* buffer);
int Find_ImgChannelID(const char* name);
int Find_ImgChannelName(int code, char* out);

// The count of the image library's built-in filters (6) or patterns (12),
// also with a null buffer.
int16_t Enum_Filter(char* buffer);
int Find_FilterID(const char* name);
int Find_FilterName(int code, char* out);

int16_t Enum_HTPattern(char* buffer);
int Find_HTPatternID(const char* name);
int Find_HTPatternName(int code, char* out);
}

// Bytes of a name-list buffer: the lists are cut to fit it.
constexpr int kNameListBytes = 256;

// Turns a text of names, each followed by ';', into a name list in out (of
// kNameListBytes); an empty name (";;") or a name without ';' ends the list.
// Returns the number of names.
int SplitNames(const char* text, char* out);
