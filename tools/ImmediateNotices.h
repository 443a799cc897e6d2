// A source manager that hands the source's notices (MSG_XFERREADY,
// MSG_CLOSEDSREQ) to the application at once, from inside the source's
// notifying call, as a manager that calls an application's callback does.
// Wine's manager only posts them for the application's next
// MSG_PROCESSEVENT; to act as the other kind, the open source's lookup of
// the manager's DSM_Entry is redirected to a function that passes each
// notice on to Wine's manager and then calls the handler.
#pragma once

#include "TwainRecords.h"

#include <windows.h>

#include <functional>

class ImmediateNotices {
 public:
  // From now on each notice of the source in `source` calls handler(message)
  // once the manager has it; false when the source's lookup cannot be found.
  static bool Install(HMODULE source, std::function<void(TW_UINT16)> handler);
  // Notices reach only the manager again.
  static void Stop();
};
