#pragma once

#include "NumView.h"

#include <QTest>
#include <gtest/gtest.h>

// The numeric window's row of the measurement, clicked as a user clicks it: both cursors go there.
// The first press after the window was activated is taken by the activation; the user clicks again.
inline void ClickRow(CNumView& numeric, int number) {
    numeric.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(numeric.window()));
    for (int y = 0; y < numeric.viewport()->height(); ++y) {
        if (numeric.FindNearestRow(y).GetNumber() == number) {
            for (int click = 0; click < 2 && numeric.AnchorRecord().GetNumber() != number; ++click) {
                QTest::mouseClick(numeric.viewport(), Qt::LeftButton, {}, QPoint(numeric.width() / 2, y));
            }
            EXPECT_EQ(numeric.MovingRecord().GetNumber(), number);

            return;
        }
    }
    ADD_FAILURE() << "no row of measurement " << number;
}
