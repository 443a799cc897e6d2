#pragma once

#include <cstdint>

#include "PageImage.h"

// What the sensor sees, in optical pixels (x across, y down the carriage
// travel, both at the optical resolution): the page laid at the top-left
// corner over the white lid, or without a page the built-in test chart.
class Glass {
 public:
  void PutPage(PageImage page) { page_ = std::move(page); }
  void RemovePage() { page_ = PageImage(); }
  bool HasPage() const { return !page_.Empty(); }

  // Red, green and blue of optical pixel (x, y) into rgb.
  void Sample(int x, int y, uint8_t* rgb) const;

 private:
  static void Chart(int x, int y, uint8_t* rgb);

  PageImage page_;
};
