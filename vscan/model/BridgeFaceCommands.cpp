/*
 * Registers three bridge test commands that set or report the bridge face's fault counters. Each
 * lambda keeps a reference to the face, so the face must outlive the command table.
 */
#include "BridgeFaceCommands.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "BridgeFace.h"
#include "ControlCommands.h"

void AddBridgeFaceCommands(ControlCommands& commands, BridgeFace& face) {
  commands.Add("bridge-bad-status", [&face](std::istringstream& args) {
    int count = 0;
    if (!(args >> count) || count < 0) return std::string("error usage: bridge-bad-status COUNT [CODE]");
    std::string code;
    face.InjectedFaults().badStatuses = count;
    // The optional code is hex, as in 220168. Leaving it out sets 0, which matches every control
    // code, and a non-number also yields 0.
    face.InjectedFaults().badStatusCode =
        args >> code ? static_cast<uint32_t>(std::strtoul(code.c_str(), nullptr, 16)) : 0;
    return std::string("ok");
  });
  commands.Add("bridge-short-reads", [&face](std::istringstream& args) {
    int count = 0, bytes = 0;
    if (!(args >> count >> bytes) || count < 0 || bytes < 0)
      return std::string("error usage: bridge-short-reads COUNT BYTES");
    face.InjectedFaults().shortReads = count;
    face.InjectedFaults().shortBytes = bytes;
    return std::string("ok");
  });
  commands.Add("bridge-state", [&face](std::istringstream&) {
    std::ostringstream s;
    // int{} prints the mode as a number, so block mode shows as 22.
    s << "ok mode " << int{face.Mode()} << " faults " << face.InjectedFaults().badStatuses << " "
      << face.InjectedFaults().shortReads;
    return s.str();
  });
}
