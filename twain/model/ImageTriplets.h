// The image description triplets: DAT_IMAGEINFO, DAT_IMAGELAYOUT and the set-up
// of memory and file transfers.
#pragma once

#include "SourceSession.h"

class ImageTriplets {
 public:
  explicit ImageTriplets(SourceSession& session) : s_(session) {}

  Outcome ImageInfo(TW_IMAGEINFO& info);
  Outcome ImageLayout(TW_UINT16 msg, TW_IMAGELAYOUT& layout);
  Outcome SetupMemXfer(TW_SETUPMEMXFER& setup);
  Outcome SetupFileXfer(TW_UINT16 msg, TW_SETUPFILEXFER& setup);

 private:
  SourceSession& s_;
};
