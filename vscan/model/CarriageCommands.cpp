/*
 * Adds four carriage commands to the command table. They reach the carriage and the drive through
 * the model, so the model must outlive the table.
 */
#include "CarriageCommands.h"

#include "ControlCommands.h"
#include "ScannerModel.h"

void AddCarriageCommands(ControlCommands& commands, ScannerModel& model) {
  commands.Add("lock-carriage", [&model](std::istringstream&) {
    model.CarriageRail().SetLocked(true);
    return std::string("ok");
  });
  commands.Add("unlock-carriage", [&model](std::istringstream&) {
    model.CarriageRail().SetLocked(false);
    return std::string("ok");
  });
  commands.Add("place-carriage", [&model](std::istringstream& args) {
    int line = 0;
    if (!(args >> line)) return std::string("error usage: place-carriage LINE");
    // The drive is stopped before the carriage is placed; a missing or non-numeric LINE changes
    // neither of them.
    model.Drive().Stop();
    model.CarriageRail().PlaceAtLine(line);
    return std::string("ok");
  });
  commands.Add("carriage", [&model](std::istringstream&) {
    const bool busy = model.Drive().Busy();
    const Carriage& carriage = model.CarriageRail();
    std::ostringstream s;
    s << "ok line " << carriage.Line() << " home " << carriage.AtHome() << " locked " << carriage.Locked()
      << " busy " << busy;
    return s.str();
  });
}
