/*
 * Maps a capability id to the name of its INI key by a linear search of a fixed table of id and
 * name pairs, in which each name is the id constant's name without its k prefix. An id that is not
 * in the table gives null.
 */
#include "ModelKeys.h"

#include "ScanRecords.h"

namespace ModelKeys {

const char* CapabilityKey(int id) {
  struct Entry {
    int id;
    const char* key;
  };
  static const Entry kEntries[] = {
      {kCanExposure, "CanExposure"},       {kCanImgChannel, "CanImgChannel"},
      {kCanPaperOn, "CanPaperOn"},         {kCanPaperReady, "CanPaperReady"},
      {kCanPaperOut, "CanPaperOut"},       {kCanCoverOpened, "CanCoverOpened"},
      {kCanHwScaling, "CanHwScaling"},     {kCanHwRgbAlign, "CanHwRgbAlign"},
      {kCanHwPGA, "CanHwPGA"},             {kCanSwCalibBlack, "CanSwCalibBlack"},
      {kCanCalibEveryScan, "CanCalibEveryScan"}, {kCanHwMotorHome, "CanHwMotorHome"},
      {kCanPullingLPT, "CanPullingLPT"},   {kCanRIC, "CanRIC"},
      {kCanScannerPause, "CanScannerPause"}, {kCanRGBCorrect, "CanRGBCorrect"},
      {kCanLogFile, "CanLogFile"},         {kCanMsgTimeMeter, "CanMsgTimeMeter"},
  };
  // The first entry with a matching id wins; the table is built once, on first use.
  for (const Entry& entry : kEntries)
    if (entry.id == id) return entry.key;
  return nullptr;
}

}  // namespace ModelKeys
