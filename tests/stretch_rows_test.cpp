// The presentation's vertical stretch: 675 frame rows over 705 window rows
// from row 30, so the frame's lowest rows fall below the window.
#include <gtest/gtest.h>

#include "app/testbed/stretch_rows.h"

using vedrik::stretchSourceRow;

TEST(StretchRows, FrameStretchedTo705RowsLosesItsLowestRowsBelowTheWindow) {
    constexpr int Frame = 675, Dest = 705, Visible = 705 - 30;
    EXPECT_EQ(stretchSourceRow(0, Frame, Dest), 0);
    EXPECT_EQ(stretchSourceRow(Dest - 1, Frame, Dest), Frame - 1);
    // The last window row shows frame row 645: rows 646 to 674 are never seen.
    EXPECT_EQ(stretchSourceRow(Visible - 1, Frame, Dest), 645);
    // Every frame row up to there is shown, in order, none skipped; 30 of
    // them (one in 22.5) are shown twice.
    int doubled = 0;
    for (int row = 1; row < Dest; ++row) {
        int step = stretchSourceRow(row, Frame, Dest) - stretchSourceRow(row - 1, Frame, Dest);
        ASSERT_TRUE(step == 0 || step == 1) << "row " << row;
        doubled += step == 0;
    }
    EXPECT_EQ(doubled, Dest - Frame);
}
