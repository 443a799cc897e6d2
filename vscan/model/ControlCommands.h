#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>

class DeviceRequestHandler;
class ScannerModel;

// The virtual scanner's test hooks as one-line text commands ("printer-touch",
// "short-reads 3 100", ...), received on the control pipe or given on the
// server's command line. Each command answers one line: "ok ..." or
// "error <reason>". Further hooks register themselves with Add.
class ControlCommands {
 public:
  using Action = std::function<std::string(std::istringstream& args)>;

  ControlCommands(ScannerModel& model, DeviceRequestHandler& handler);

  void Add(const std::string& name, Action action);
  std::string Run(const std::string& line);

 private:
  std::map<std::string, Action> actions_;
};
