/*
 * Keeps a name-to-action table of text test commands and runs one line against it. The constructor
 * registers the built-in hooks, each capturing the model or the request handler by reference, so
 * both must outlive this object. It then lets the carriage and scan hooks add theirs through Add.
 * Run takes the first word as the name and hands the rest of the line, still in the stream, to the
 * action, which parses its own arguments and returns the reply line.
 */
#include "ControlCommands.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "CarriageCommands.h"
#include "DeviceRequestHandler.h"
#include "ScanCommands.h"
#include "ScannerModel.h"

namespace {

std::string Ok() { return "ok"; }

// A function number in hex ("91D" or "0x91D"); 0 when absent or not a number.
uint32_t FunctionArg(std::istringstream& args) {
  std::string text;
  if (!(args >> text)) return 0;
  // strtoul accepts a 0x prefix and stops at the first non-hex character. The handler treats 0 as
  // any function.
  return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

}  // namespace

ControlCommands::ControlCommands(ScannerModel& model, DeviceRequestHandler& handler) {
  Add("printer-touch", [&model](std::istringstream&) {
    model.Port().PrinterTouch();
    return Ok();
  });
  Add("short-reads", [&handler](std::istringstream& args) {
    int count = 0, bytes = 0;
    std::string pause;
    // A third word is optional but must be "pause". When it is absent, the failed extraction
    // leaves pause empty and the check passes.
    if (!(args >> count >> bytes) || count < 0 || bytes < 0 || (args >> pause && pause != "pause"))
      return std::string("error usage: short-reads COUNT BYTES [pause]");
    handler.InjectedFaults().shortReads = count;
    handler.InjectedFaults().shortReadBytes = bytes;
    handler.InjectedFaults().pauseAfterCut = pause == "pause";
    // Cleared so that a pause left from an earlier cut does not time out the next image read.
    handler.InjectedFaults().paused = false;
    return Ok();
  });
  Add("fail-requests", [&handler](std::istringstream& args) {
    int count = 0;
    if (!(args >> count) || count < 0) return std::string("error usage: fail-requests COUNT [FUNCTION]");
    handler.InjectedFaults().failures = count;
    handler.InjectedFaults().failFunction = FunctionArg(args);
    return Ok();
  });
  Add("stall", [&handler](std::istringstream& args) {
    int ms = 0;
    if (!(args >> ms) || ms < 0) return std::string("error usage: stall MS [FUNCTION]");
    handler.InjectedFaults().stallMs = ms;
    handler.InjectedFaults().stallFunction = FunctionArg(args);
    return Ok();
  });
  Add("unplug", [&model](std::istringstream&) {
    model.Port().SetConnected(false);
    return Ok();
  });
  Add("plug", [&model](std::istringstream&) {
    model.Port().SetConnected(true);
    return Ok();
  });
  Add("page", [&model](std::istringstream& args) {
    std::string path;
    // The rest of the line is the path, so it may contain spaces; an empty rest removes the page
    // instead.
    std::getline(args >> std::ws, path);
    if (path.empty()) {
      model.GlassPlate().RemovePage();
      return Ok();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return "error cannot open " + path;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PageImage page;
    std::string reason;
    if (!page.LoadBmp(bytes, reason)) return "error " + path + ": " + reason;
    model.GlassPlate().PutPage(std::move(page));
    return Ok();
  });
  Add("state", [&model, &handler](std::istringstream&) {
    std::ostringstream s;
    s << "ok holder " << handler.PortHolder() << " selected " << model.Port().Selected() << " scanning "
      << model.Engine().Running() << " read " << model.Engine().BytesRead() << " data "
      << int{model.Port().DataLines()} << " cuts "
      << handler.InjectedFaults().shortReads << " pause " << handler.InjectedFaults().paused;
    return s.str();
  });
  AddCarriageCommands(*this, model);
  AddScanCommands(*this, model);
}

// A name added twice keeps only the later action.
void ControlCommands::Add(const std::string& name, Action action) { actions_[name] = std::move(action); }

std::string ControlCommands::Run(const std::string& line) {
  std::istringstream args(line);
  std::string name;
  if (!(args >> name)) return "error empty command";
  auto it = actions_.find(name);
  // Names match exactly and case-sensitively, since std::map compares the whole strings.
  if (it == actions_.end()) return "error unknown command " + name;
  return it->second(args);
}
