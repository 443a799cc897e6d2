/*
 * Builds the three presets' built-in requests and lays one over a scan area. The preset supplies
 * every field first. The driver's exposures and the OEM gamma go in only when a default request is
 * given, and the area's sequence number and window are put back last.
 */
#include "ScanPresets.h"

using namespace preset_ids;

ScanRequest PresetRequest(unsigned command) {
  // Value-initialised, so every field not set below stays zero, including all tone sets.
  ScanRequest request{};
  ScanParamBlock& param = request.Param;
  param.Reserved = 1;
  param.ChannelSwitch = 1;
  param.MotorSwitch = 1;
  param.StartOption = 0;
  // Only preset B is line art and only preset C uses 150 dpi. Any other command, A included, gets
  // colour at 300 dpi.
  param.ScanMode = command == kPresetB ? kScanLineArt : kScanColour;
  param.Resolution = command == kPresetC ? 150 : 300;
  for (int k = 0; k < 4; ++k) param.Exposure[k] = 50;
  param.Attachment = 0;
  param.ImgChannel = 2;
  param.Threshold = 128;
  param.AreaSeq = 1;
  param.Left = 11.0f;
  param.Top = 17.0f;
  param.Right = 127.0f;
  param.Bottom = 144.0f;
  request.Shading = 1;
  request.NoColorTable = 0;
  request.Invert = 0;
  request.HistoEqualize = 0;
  request.ToneAdjust = 1;
  request.Filter = 0;
  request.HTPattern = 0;
  request.UserPatternSize = 0;
  request.UserPattern = 0;
  request.FillEdges = 0;
  request.DibOrder = 1;
  return request;
}

ScanRequest ApplyPreset(unsigned command, const ScanRequest& area, const ScanRequest* driverDefault,
                        int16_t oemGamma) {
  ScanRequest preset = PresetRequest(command);
  // Without a driver default the exposures stay at 50 and ToneD stays zero, because oemGamma is
  // written only in this branch.
  if (driverDefault) {
    // Packed fields: element by element.
    for (int k = 0; k < 4; ++k) {
      preset.Param.Exposure[k] = driverDefault->Param.Exposure[k];
      preset.ToneD[k] = oemGamma;
    }
  }
  // The place is restored last, so a preset never moves or renumbers the area.
  return KeepAreaPlace(preset, area);
}

ScanRequest KeepAreaPlace(const ScanRequest& request, const ScanRequest& area) {
  ScanRequest placed = request;
  // Only the sequence number and the four edges come from the area; every other field comes from
  // the request.
  placed.Param.AreaSeq = area.Param.AreaSeq;
  placed.Param.Left = area.Param.Left;
  placed.Param.Top = area.Param.Top;
  placed.Param.Right = area.Param.Right;
  placed.Param.Bottom = area.Param.Bottom;
  return placed;
}
