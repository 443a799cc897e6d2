#pragma once

class BridgeFace;
class ControlCommands;

// The bridge face's test hooks: "bridge-bad-status COUNT [CODE]" answers the
// next COUNT control requests (of the hex control CODE only, when given)
// with a bad status; "bridge-short-reads COUNT BYTES" cuts the next COUNT
// bulk reads to at most BYTES; "bridge-state" tells the bridge mode and the
// faults still pending.
void AddBridgeFaceCommands(ControlCommands& commands, BridgeFace& face);
