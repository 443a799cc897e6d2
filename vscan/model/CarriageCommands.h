#pragma once

class ControlCommands;
class ScannerModel;

// The carriage's test hooks on the control pipe:
//   lock-carriage, unlock-carriage   close or open the transport lock
//   place-carriage LINE              put the carriage LINE optical lines from home
//   carriage                         "ok line L home H locked K busy B"
void AddCarriageCommands(ControlCommands& commands, ScannerModel& model);
