/*
 * Checks that the buffer starts null, that AllocBuf(3) gives three zeroed entries, and that a
 * negative count fails and leaves the count at 0.
 */
#include "CVScaling.h"

#include <gtest/gtest.h>

TEST(CVScaling, BufferFollowsTheCount) {
  CVScaling holder;
  EXPECT_EQ(holder.GetBuf(), nullptr);
  ASSERT_EQ(holder.AllocBuf(3), 1);
  EXPECT_EQ(holder.GetCount(), 3);
  ASSERT_NE(holder.GetBuf(), nullptr);
  EXPECT_EQ(holder.GetBuf()[0] + holder.GetBuf()[1] + holder.GetBuf()[2], 0);
  EXPECT_EQ(holder.AllocBuf(-1), 0);
  EXPECT_EQ(holder.GetCount(), 0);
}
