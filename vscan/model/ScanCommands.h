#pragma once

class ControlCommands;
class ScannerModel;

// The scan engine's test hooks on the control pipe:
//   press-key K, release-key K     a finger on optical key field K (0 to 5) or not
//   corrupt-byte N                 invert byte N of every scan's stream from now on; -1 stops it
//   leading-row red|blue           which colour row of the sensor sees a line first
//   front-end                      "ok gain R G B offset R G B" (front-end registers 4-6, 1-3)
void AddScanCommands(ControlCommands& commands, ScannerModel& model);
