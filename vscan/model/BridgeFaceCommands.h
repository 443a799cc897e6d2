#pragma once

class BridgeFace;
class ControlCommands;

// The bridge face's test hooks: "bridge-bad-status COUNT [CODE]" answers the
// next COUNT control requests (of the hex control CODE only, when given)
// with a bad status; "bridge-short COUNT BYTES" cuts the next COUNT bulk
// transfers to at most BYTES; "bridge-state" tells the bridge mode.
void AddBridgeFaceCommands(ControlCommands& commands, BridgeFace& face);
