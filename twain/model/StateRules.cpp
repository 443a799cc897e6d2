/*
 * Answers the checks that TwainSource::Entry and Dispatch make on each triplet before acting:
 * whether its data type is known in its group, whether it only reads, and in which TWAIN states it
 * may run. FindStateRule and IsKnownDataType both search one static table in order, so a triplet
 * with no row is refused as a bad protocol.
 */
#include "StateRules.h"

#include <iterator>

namespace {

// One row per supported data type and message, with lowest and highest as inclusive state bounds:
// {DAT_USERINTERFACE, MSG_ENABLEDS, 4, 4} runs in state 4 only.
const StateRule kRules[] = {
    {DAT_IDENTITY, MSG_GET, 3, 7},
    // In states 4 to 7 the source's manager forgot it: the session is ended first.
    {DAT_IDENTITY, MSG_OPENDS, 3, 7},
    {DAT_IDENTITY, MSG_CLOSEDS, 4, 7},
    {DAT_USERINTERFACE, MSG_ENABLEDS, 4, 4},
    {DAT_USERINTERFACE, MSG_DISABLEDS, 5, 7},
    {DAT_CAPABILITY, MSG_GET, 3, 7},
    {DAT_CAPABILITY, MSG_GETCURRENT, 3, 7},
    {DAT_CAPABILITY, MSG_GETDEFAULT, 3, 7},
    {DAT_CAPABILITY, MSG_RESET, 4, 4},
    {DAT_CAPABILITY, MSG_SET, 4, 4},
    {DAT_STATUS, MSG_GET, 3, 7},
    {DAT_PENDINGXFERS, MSG_GET, 4, 7},
    {DAT_PENDINGXFERS, MSG_RESET, 6, 7},
    {DAT_PENDINGXFERS, MSG_ENDXFER, 6, 7},
    {DAT_SETUPMEMXFER, MSG_GET, 4, 6},
    {DAT_SETUPFILEXFER, MSG_GET, 4, 6},
    {DAT_SETUPFILEXFER, MSG_GETDEFAULT, 4, 6},
    {DAT_SETUPFILEXFER, MSG_SET, 4, 6},
    {DAT_SETUPFILEXFER, MSG_RESET, 4, 6},
    {DAT_XFERGROUP, MSG_GET, 4, 6},
    {DAT_XFERGROUP, MSG_GETCURRENT, 4, 6},
    {DAT_XFERGROUP, MSG_GETDEFAULT, 4, 6},
    {DAT_XFERGROUP, MSG_RESET, 4, 6},
    {DAT_XFERGROUP, MSG_SET, 4, 6},
    {DAT_IMAGEINFO, MSG_GET, 6, 6},
    {DAT_IMAGELAYOUT, MSG_GET, 3, 7},
    {DAT_IMAGELAYOUT, MSG_GETDEFAULT, 3, 7},
    {DAT_IMAGELAYOUT, MSG_SET, 4, 4},
    {DAT_IMAGELAYOUT, MSG_RESET, 4, 4},
    {DAT_IMAGENATIVEXFER, MSG_GET, 6, 6},
    {DAT_IMAGEMEMXFER, MSG_GET, 6, 7},
    {DAT_IMAGEFILEXFER, MSG_GET, 6, 6},
};

}  // namespace

const StateRule* FindStateRule(TW_UINT16 dat, TW_UINT16 msg) {
  for (const StateRule& rule : kRules)
    if (rule.dat == dat && rule.msg == msg) return &rule;
  return nullptr;
}

// In the image group only the contiguous 0x101 to 0x105 range is known. In the control group those
// image types are refused and any other needs a row, so DAT_EVENT, which has none, is unknown.
bool IsKnownDataType(TW_UINT32 dg, TW_UINT16 dat) {
  const bool image = dat >= DAT_IMAGEINFO && dat <= DAT_IMAGEFILEXFER;
  if (dg == DG_IMAGE) return image;
  if (dg != DG_CONTROL || image) return false;
  for (const StateRule& rule : kRules)
    if (rule.dat == dat) return true;
  return false;
}

// Transfers answer MSG_GET yet produce images, so they are left out; while the source is busy,
// Entry lets only queries through.
bool IsQuery(TW_UINT16 dat, TW_UINT16 msg) {
  const bool transfer = dat == DAT_IMAGENATIVEXFER || dat == DAT_IMAGEMEMXFER || dat == DAT_IMAGEFILEXFER;
  return !transfer && (msg == MSG_GET || msg == MSG_GETCURRENT || msg == MSG_GETDEFAULT);
}
