// The TWAIN 1.x records and constants that the data source exchanges with the
// source manager and the application, written from the public standard.
// Records are packed on 2-byte boundaries as the standard lays them out on
// Windows; handles and pointers keep the platform's size, so the records
// holding one grow in the 64-bit build as 64-bit hosts expect.
#pragma once

#include <cstddef>
#include <cstdint>

using TW_INT8 = int8_t;
using TW_INT16 = int16_t;
using TW_INT32 = int32_t;
using TW_UINT8 = uint8_t;
using TW_UINT16 = uint16_t;
using TW_UINT32 = uint32_t;
using TW_BOOL = uint16_t;
using TW_HANDLE = void*;
using TW_MEMREF = void*;
using TW_STR32 = char[34];
using TW_STR255 = char[256];

#pragma pack(push, 2)

// A signed fixed-point number worth Whole + Frac / 65536. For example, 8.5 is Whole 8 with Frac
// 0x8000, and -0.5 is Whole -1 with Frac 0x8000, because the unsigned fraction adds upward.
struct TW_FIX32 {
  TW_INT16 Whole;
  TW_UINT16 Frac;
};

// Four fixed-point edges, 16 bytes with no padding.
struct TW_FRAME {
  TW_FIX32 Left;
  TW_FIX32 Top;
  TW_FIX32 Right;
  TW_FIX32 Bottom;
};

// Info holds 34 chars, so the record is 4 * 2 + 34 = 42 bytes.
struct TW_VERSION {
  TW_UINT16 MajorNum;
  TW_UINT16 MinorNum;
  TW_UINT16 Language;
  TW_UINT16 Country;
  TW_STR32 Info;
};

// Laid out to the byte as the asserts below pin it: 4 + 42 + 2 + 2 + 4 + 3 * 34 = 156. Under
// 2-byte packing SupportedGroups sits at 50, although 50 is not a multiple of 4.
struct TW_IDENTITY {
  TW_UINT32 Id;
  TW_VERSION Version;
  TW_UINT16 ProtocolMajor;
  TW_UINT16 ProtocolMinor;
  TW_UINT32 SupportedGroups;
  TW_STR32 Manufacturer;
  TW_STR32 ProductFamily;
  TW_STR32 ProductName;
};

// With 2-byte packing, Item follows ItemType directly at offset 2, giving 6 bytes; natural
// alignment would put it at 4 and make the record 8.
struct TW_ONEVALUE {
  TW_UINT16 ItemType;
  TW_UINT32 Item;
};

// Five 32-bit values after the 2-byte type make 22 bytes, with CurrentValue at 18.
struct TW_RANGE {
  TW_UINT16 ItemType;
  TW_UINT32 MinValue;
  TW_UINT32 MaxValue;
  TW_UINT32 StepSize;
  TW_UINT32 DefaultValue;
  TW_UINT32 CurrentValue;
};

// The items start at 14 and ItemList declares only one byte. A block holds 14 bytes plus NumItems
// items of ItemType's size, for example 20 for three UINT16 items, so sizeof this struct is not a
// block's size.
struct TW_ENUMERATION {
  TW_UINT16 ItemType;
  TW_UINT32 NumItems;
  TW_UINT32 CurrentIndex;
  TW_UINT32 DefaultIndex;
  TW_UINT8 ItemList[1];
};

// Same scheme as the enumeration, with the items starting at 6.
struct TW_ARRAY {
  TW_UINT16 ItemType;
  TW_UINT32 NumItems;
  TW_UINT8 ItemList[1];
};

// hContainer is a TwainMemory handle. It sits at offset 4 in both builds, making the record 8
// bytes on 32-bit and 12 on 64-bit.
struct TW_CAPABILITY {
  TW_UINT16 Cap;
  TW_UINT16 ConType;
  TW_HANDLE hContainer;
};

struct TW_STATUS {
  TW_UINT16 ConditionCode;
  TW_UINT16 Reserved;
};

// Count is followed by a 32-bit field at offset 2, making 6 bytes.
struct TW_PENDINGXFERS {
  TW_UINT16 Count;
  TW_UINT32 Reserved;
};

struct TW_USERINTERFACE {
  TW_BOOL ShowUI;
  TW_BOOL ModalUI;
  TW_HANDLE hParent;
};

// The pointer comes first, so TWMessage's offset equals the pointer's size.
struct TW_EVENT {
  TW_MEMREF pEvent;
  TW_UINT16 TWMessage;
};

// Two FIX32 resolutions and two INT32 sizes put SamplesPerPixel at 16. With the eight-entry
// BitsPerSample, PixelType lands at 38 and the record ends at 42.
struct TW_IMAGEINFO {
  TW_FIX32 XResolution;
  TW_FIX32 YResolution;
  TW_INT32 ImageWidth;
  TW_INT32 ImageLength;
  TW_INT16 SamplesPerPixel;
  TW_INT16 BitsPerSample[8];
  TW_INT16 BitsPerPixel;
  TW_BOOL Planar;
  TW_INT16 PixelType;
  TW_UINT16 Compression;
};

// A 16-byte frame and three 32-bit numbers make 28 bytes.
struct TW_IMAGELAYOUT {
  TW_FRAME Frame;
  TW_UINT32 DocumentNumber;
  TW_UINT32 PageNumber;
  TW_UINT32 FrameNumber;
};

struct TW_SETUPMEMXFER {
  TW_UINT32 MinBufSize;
  TW_UINT32 MaxBufSize;
  TW_UINT32 Preferred;
};

// The 255-character name plus its terminator fills 256 bytes, so Format is at 256 and the record
// is 260.
struct TW_SETUPFILEXFER {
  TW_STR255 FileName;
  TW_UINT16 Format;
  TW_INT16 VRefNum;
};

// Flags holds the TWMF_ bits below, which say who owns TheMem and whether it is a pointer or a
// handle.
struct TW_MEMORY {
  TW_UINT32 Flags;
  TW_UINT32 Length;
  TW_MEMREF TheMem;
};

// Six 32-bit fields after Compression put Memory at 26, so the record is 34 bytes plus a pointer.
struct TW_IMAGEMEMXFER {
  TW_UINT16 Compression;
  TW_UINT32 BytesPerRow;
  TW_UINT32 Columns;
  TW_UINT32 Rows;
  TW_UINT32 XOffset;
  TW_UINT32 YOffset;
  TW_UINT32 BytesWritten;
  TW_MEMORY Memory;
};

#pragma pack(pop)

// This is 4 in a 32-bit build and 8 in a 64-bit one; the sizes of the records that hold a handle
// are written in terms of it.
constexpr size_t kTwPointer = sizeof(void*);

// Each assert pins a size or offset to the standard's layout, so a changed field, type or packing
// fails the build instead of misreading exchanged records.
static_assert(sizeof(TW_FIX32) == 4, "TW_FIX32 is 4 bytes");
static_assert(sizeof(TW_FRAME) == 16, "TW_FRAME is 16 bytes");
static_assert(sizeof(TW_VERSION) == 42, "TW_VERSION is 42 bytes");
static_assert(sizeof(TW_IDENTITY) == 156, "TW_IDENTITY is 156 bytes");
static_assert(offsetof(TW_IDENTITY, Version) == 4, "Version at 4");
static_assert(offsetof(TW_IDENTITY, ProtocolMajor) == 46, "ProtocolMajor at 46");
static_assert(offsetof(TW_IDENTITY, SupportedGroups) == 50, "SupportedGroups at 50");
static_assert(offsetof(TW_IDENTITY, Manufacturer) == 54, "Manufacturer at 54");
static_assert(offsetof(TW_IDENTITY, ProductFamily) == 88, "ProductFamily at 88");
static_assert(offsetof(TW_IDENTITY, ProductName) == 122, "ProductName at 122");
static_assert(sizeof(TW_ONEVALUE) == 6, "TW_ONEVALUE is 6 bytes");
static_assert(offsetof(TW_ONEVALUE, Item) == 2, "Item at 2");
static_assert(sizeof(TW_RANGE) == 22, "TW_RANGE is 22 bytes");
static_assert(offsetof(TW_RANGE, CurrentValue) == 18, "CurrentValue at 18");
static_assert(offsetof(TW_ENUMERATION, ItemList) == 14, "enumeration items at 14");
static_assert(offsetof(TW_ARRAY, ItemList) == 6, "array items at 6");
static_assert(sizeof(TW_STATUS) == 4, "TW_STATUS is 4 bytes");
static_assert(sizeof(TW_PENDINGXFERS) == 6, "TW_PENDINGXFERS is 6 bytes");
static_assert(sizeof(TW_IMAGEINFO) == 42, "TW_IMAGEINFO is 42 bytes");
static_assert(offsetof(TW_IMAGEINFO, SamplesPerPixel) == 16, "SamplesPerPixel at 16");
static_assert(offsetof(TW_IMAGEINFO, PixelType) == 38, "PixelType at 38");
static_assert(sizeof(TW_IMAGELAYOUT) == 28, "TW_IMAGELAYOUT is 28 bytes");
static_assert(sizeof(TW_SETUPMEMXFER) == 12, "TW_SETUPMEMXFER is 12 bytes");
static_assert(sizeof(TW_SETUPFILEXFER) == 260, "TW_SETUPFILEXFER is 260 bytes");
static_assert(offsetof(TW_SETUPFILEXFER, Format) == 256, "Format at 256");

// The records that hold a handle or a pointer: the 32-bit sizes of the
// standard, and the same fields with 8-byte handles in the 64-bit build.
static_assert(sizeof(TW_CAPABILITY) == 4 + kTwPointer, "TW_CAPABILITY is 8 (12) bytes");
static_assert(offsetof(TW_CAPABILITY, hContainer) == 4, "hContainer at 4");
static_assert(sizeof(TW_USERINTERFACE) == 4 + kTwPointer, "TW_USERINTERFACE is 8 (12) bytes");
static_assert(offsetof(TW_USERINTERFACE, hParent) == 4, "hParent at 4");
static_assert(sizeof(TW_EVENT) == kTwPointer + 2, "TW_EVENT is 6 (10) bytes");
static_assert(offsetof(TW_EVENT, TWMessage) == kTwPointer, "TWMessage after pEvent");
static_assert(sizeof(TW_MEMORY) == 8 + kTwPointer, "TW_MEMORY is 12 (16) bytes");
// 26 bytes up to Memory, then TW_MEMORY's 8 bytes plus a pointer.
static_assert(sizeof(TW_IMAGEMEMXFER) == 34 + kTwPointer, "TW_IMAGEMEMXFER is 38 (42) bytes");
static_assert(offsetof(TW_IMAGEMEMXFER, Memory) == 26, "Memory at 26");
#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows the same records must also match the standard's fixed sizes.
static_assert(sizeof(TW_CAPABILITY) == 8 && sizeof(TW_USERINTERFACE) == 8 && sizeof(TW_EVENT) == 6 &&
                  sizeof(TW_IMAGEMEMXFER) == 38,
              "32-bit TWAIN record sizes");
#endif

// Data groups.
constexpr TW_UINT32 DG_CONTROL = 0x1;
// IsKnownDataType accepts only the image range in this group and refuses those same data types in
// DG_CONTROL.
constexpr TW_UINT32 DG_IMAGE = 0x2;

// Data argument types.
constexpr TW_UINT16 DAT_NULL = 0x0;
constexpr TW_UINT16 DAT_CAPABILITY = 0x1;
constexpr TW_UINT16 DAT_EVENT = 0x2;
constexpr TW_UINT16 DAT_IDENTITY = 0x3;
constexpr TW_UINT16 DAT_PARENT = 0x4;
constexpr TW_UINT16 DAT_PENDINGXFERS = 0x5;
constexpr TW_UINT16 DAT_SETUPMEMXFER = 0x6;
constexpr TW_UINT16 DAT_SETUPFILEXFER = 0x7;
constexpr TW_UINT16 DAT_STATUS = 0x8;
constexpr TW_UINT16 DAT_USERINTERFACE = 0x9;
constexpr TW_UINT16 DAT_XFERGROUP = 0xa;
// DAT_IMAGEINFO through DAT_IMAGEFILEXFER must stay contiguous, because IsKnownDataType tests the
// range by its two ends; a value placed outside them drops out of the image group.
constexpr TW_UINT16 DAT_IMAGEINFO = 0x101;
constexpr TW_UINT16 DAT_IMAGELAYOUT = 0x102;
constexpr TW_UINT16 DAT_IMAGEMEMXFER = 0x103;
constexpr TW_UINT16 DAT_IMAGENATIVEXFER = 0x104;
constexpr TW_UINT16 DAT_IMAGEFILEXFER = 0x105;

// Messages.
constexpr TW_UINT16 MSG_NULL = 0x0;
constexpr TW_UINT16 MSG_GET = 0x1;
constexpr TW_UINT16 MSG_GETCURRENT = 0x2;
constexpr TW_UINT16 MSG_GETDEFAULT = 0x3;
constexpr TW_UINT16 MSG_GETFIRST = 0x4;
constexpr TW_UINT16 MSG_GETNEXT = 0x5;
constexpr TW_UINT16 MSG_SET = 0x6;
constexpr TW_UINT16 MSG_RESET = 0x7;
// The source sends these to the application through SourceShell::Notify rather than receiving
// them: XFERREADY when an acquisition starts, CLOSEDSREQ when the dialog is closed or cannot be
// created.
constexpr TW_UINT16 MSG_XFERREADY = 0x101;
constexpr TW_UINT16 MSG_CLOSEDSREQ = 0x102;
constexpr TW_UINT16 MSG_OPENDSM = 0x301;
constexpr TW_UINT16 MSG_CLOSEDSM = 0x302;
constexpr TW_UINT16 MSG_OPENDS = 0x401;
constexpr TW_UINT16 MSG_CLOSEDS = 0x402;
constexpr TW_UINT16 MSG_DISABLEDS = 0x501;
constexpr TW_UINT16 MSG_ENABLEDS = 0x502;
// Entry handles this message before the data-type check and the state table.
constexpr TW_UINT16 MSG_PROCESSEVENT = 0x601;
constexpr TW_UINT16 MSG_ENDXFER = 0x701;

// Return codes.
constexpr TW_UINT16 TWRC_SUCCESS = 0;
// On this code Entry stores the outcome's condition code, which DAT_STATUS hands out once and then
// resets to TWCC_SUCCESS.
constexpr TW_UINT16 TWRC_FAILURE = 1;
constexpr TW_UINT16 TWRC_CANCEL = 3;
// ProcessEvent answers DSEVENT when the dialog took the event and NOTDSEVENT otherwise.
constexpr TW_UINT16 TWRC_DSEVENT = 4;
constexpr TW_UINT16 TWRC_NOTDSEVENT = 5;
constexpr TW_UINT16 TWRC_XFERDONE = 6;
constexpr TW_UINT16 TWRC_ENDOFLIST = 7;

// Condition codes.
constexpr TW_UINT16 TWCC_SUCCESS = 0;
constexpr TW_UINT16 TWCC_LOWMEMORY = 2;
// The answer to an open from an application other than the connected one.
constexpr TW_UINT16 TWCC_MAXCONNECTIONS = 4;
constexpr TW_UINT16 TWCC_OPERATIONERROR = 5;
constexpr TW_UINT16 TWCC_BADCAP = 6;
// Given for an unknown data type or for a triplet without a state rule.
constexpr TW_UINT16 TWCC_BADPROTOCOL = 9;
constexpr TW_UINT16 TWCC_BADVALUE = 10;
// Given for a triplet outside its rule's states, or for a non-query while the source is busy.
constexpr TW_UINT16 TWCC_SEQERROR = 11;

// Container types.
constexpr TW_UINT16 TWON_ARRAY = 3;
constexpr TW_UINT16 TWON_ENUMERATION = 4;
constexpr TW_UINT16 TWON_ONEVALUE = 5;
constexpr TW_UINT16 TWON_RANGE = 6;

// Item types.
constexpr TW_UINT16 TWTY_INT8 = 0x0;
constexpr TW_UINT16 TWTY_INT16 = 0x1;
constexpr TW_UINT16 TWTY_INT32 = 0x2;
constexpr TW_UINT16 TWTY_UINT8 = 0x3;
constexpr TW_UINT16 TWTY_UINT16 = 0x4;
constexpr TW_UINT16 TWTY_UINT32 = 0x5;
constexpr TW_UINT16 TWTY_BOOL = 0x6;
// A FIX32 one-value item packs the record into the 32-bit Item, with Whole in the low half and
// Frac in the high half; the tests read 8.5 as 0x80000008.
constexpr TW_UINT16 TWTY_FIX32 = 0x7;
constexpr TW_UINT16 TWTY_FRAME = 0x8;
constexpr TW_UINT16 TWTY_STR32 = 0x9;
constexpr TW_UINT16 TWTY_STR64 = 0xa;
constexpr TW_UINT16 TWTY_STR128 = 0xb;
constexpr TW_UINT16 TWTY_STR255 = 0xc;

// Capabilities.
constexpr TW_UINT16 CAP_XFERCOUNT = 0x0001;
constexpr TW_UINT16 ICAP_COMPRESSION = 0x0100;
constexpr TW_UINT16 ICAP_PIXELTYPE = 0x0101;
constexpr TW_UINT16 ICAP_UNITS = 0x0102;
constexpr TW_UINT16 ICAP_XFERMECH = 0x0103;
constexpr TW_UINT16 CAP_FEEDERENABLED = 0x1002;
constexpr TW_UINT16 CAP_SUPPORTEDCAPS = 0x1005;
constexpr TW_UINT16 CAP_INDICATORS = 0x100b;
constexpr TW_UINT16 CAP_UICONTROLLABLE = 0x100e;
constexpr TW_UINT16 CAP_DEVICEONLINE = 0x100f;
constexpr TW_UINT16 ICAP_BRIGHTNESS = 0x1101;
constexpr TW_UINT16 ICAP_CONTRAST = 0x1103;
constexpr TW_UINT16 ICAP_GAMMA = 0x1108;
constexpr TW_UINT16 ICAP_IMAGEFILEFORMAT = 0x110c;
constexpr TW_UINT16 ICAP_PHYSICALWIDTH = 0x1111;
constexpr TW_UINT16 ICAP_PHYSICALHEIGHT = 0x1112;
constexpr TW_UINT16 ICAP_XRESOLUTION = 0x1118;
constexpr TW_UINT16 ICAP_YRESOLUTION = 0x1119;
constexpr TW_UINT16 ICAP_BITORDER = 0x111c;
constexpr TW_UINT16 ICAP_PIXELFLAVOR = 0x111f;
constexpr TW_UINT16 ICAP_PLANARCHUNKY = 0x1120;
constexpr TW_UINT16 ICAP_THRESHOLD = 0x1123;
constexpr TW_UINT16 ICAP_BITDEPTH = 0x112b;

// Capability values.
constexpr TW_UINT16 TWPT_BW = 0;
constexpr TW_UINT16 TWPT_GRAY = 1;
constexpr TW_UINT16 TWPT_RGB = 2;
// ScanInit turns TWSX_MEMORY into DibOrder 0 and each other mechanism into 1.
constexpr TW_UINT16 TWSX_NATIVE = 0;
constexpr TW_UINT16 TWSX_FILE = 1;
constexpr TW_UINT16 TWSX_MEMORY = 2;
constexpr TW_UINT16 TWFF_BMP = 2;
constexpr TW_UINT16 TWUN_INCHES = 0;
constexpr TW_UINT16 TWBO_MSBFIRST = 1;
constexpr TW_UINT16 TWPF_CHOCOLATE = 0;
constexpr TW_UINT16 TWPC_CHUNKY = 0;
constexpr TW_UINT16 TWCP_NONE = 0;

// Memory transfer buffer flags.
constexpr TW_UINT32 TWMF_APPOWNS = 0x1;
constexpr TW_UINT32 TWMF_POINTER = 0x8;
constexpr TW_UINT32 TWMF_HANDLE = 0x10;

// Identity values.
constexpr TW_UINT16 TWLG_USA = 13;
constexpr TW_UINT16 TWCY_USA = 1;
