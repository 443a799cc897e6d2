/*
 * Registers the scan engine's test commands on the control pipe. Each handler parses its arguments
 * from the stream and acts on the model's engine or front end. Its reply starts with "ok" or with
 * "error usage".
 */
#include "ScanCommands.h"

#include "ControlCommands.h"
#include "ScannerModel.h"

namespace {

std::string KeyCommand(ScannerModel& model, std::istringstream& args, bool pressed) {
  int key = -1;
  // A missing number or a key outside 0 to kKeys - 1 is refused before the lid is touched.
  if (!(args >> key) || key < 0 || key >= LidArea::kKeys) return "error usage: press-key|release-key 0..5";
  model.Engine().Lid().SetKey(key, pressed);
  return "ok";
}

}  // namespace

void AddScanCommands(ControlCommands& commands, ScannerModel& model) {
  commands.Add("press-key", [&model](std::istringstream& args) { return KeyCommand(model, args, true); });
  commands.Add("release-key", [&model](std::istringstream& args) { return KeyCommand(model, args, false); });
  commands.Add("corrupt-byte", [&model](std::istringstream& args) {
    long long index = 0;
    // Any integer is passed on; a negative index never matches a produced byte, so -1 turns
    // corruption off.
    if (!(args >> index)) return std::string("error usage: corrupt-byte N");
    model.Engine().CorruptByte(index);
    return std::string("ok");
  });
  commands.Add("leading-row", [&model](std::istringstream& args) {
    std::string colour;
    args >> colour;
    if (colour != "red" && colour != "blue") return std::string("error usage: leading-row red|blue");
    // The whole geometry is copied, changed and set back, and SetGeometry stops any running scan.
    SensorGeometry geometry = model.Engine().Geometry();
    geometry.redLeads = colour == "red";
    model.Engine().SetGeometry(geometry);
    return std::string("ok");
  });
  commands.Add("front-end", [&model](std::istringstream&) {
    const FrontEnd& fe = model.AnalogFrontEnd();
    std::ostringstream s;
    // int{} makes each register value print as a number rather than as a character.
    s << "ok gain " << int{fe.Get(4)} << ' ' << int{fe.Get(5)} << ' ' << int{fe.Get(6)} << " offset "
      << int{fe.Get(1)} << ' ' << int{fe.Get(2)} << ' ' << int{fe.Get(3)};
    return s.str();
  });
}
