/*
 * Tests the alarm list box and the alarms window against the fixture's sequence. The checks cover
 * list edits and selection, the MaxItems cap, the red mark painted for active and latched alarms,
 * and which alarms the window lists and confirms. Alarm state changes only through the fixture's
 * Evaluate. The window learns of it when a new-measurement notification is posted to the hub with
 * the same record, so each step evaluates first and posts second.
 */
#include "AlarmListBox.h"
#include "AlarmWatcher.h"
#include "AlarmsView.h"
#include "FixedWindowsFixture.h"
#include "NotificationHub.h"
#include "TaskViews.h"
#include "WaitWithEvents.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

class AlarmStatusTest : public FixedWindowsFixture {};

// The alarms' limits, in list order.
std::vector<float> Limits(const CAlarmListBox& list) {
    std::vector<float> limits;
    for (const AlarmDefinition& alarm : list.Alarms()) {
        limits.push_back(alarm.GetAlarmLimit());
    }
    return limits;
}

// Each case starts from a fresh list with limits 1, 2 and 3 appended in order, applies its edit
// and checks the limits, the count and the selection. The first case shows that the last append
// leaves row 2 selected.
TEST_F(AlarmStatusTest, ListEditsKeepTheArrayAndTheSelection) {
    struct Case {
        const char* name;
        std::function<void(CAlarmListBox&)> edit;
        std::vector<float> limits;
        int selected;
    };
    const std::vector<Case> cases = {
        {"append selects the new item", [](CAlarmListBox&) {}, {1, 2, 3}, 2},
        {"insert goes before the selection",
         [](CAlarmListBox& list) {
             list.setCurrentRow(1);
             list.InsertAlarm(MaxAlarm(0, 9));
         },
         {1, 9, 2, 3},
         1},
        {"insert without a selection goes to the top",
         [](CAlarmListBox& list) {
             list.setCurrentRow(-1);
             list.InsertAlarm(MaxAlarm(0, 9));
         },
         {9, 1, 2, 3},
         0},
        {"modify replaces the selected one",
         [](CAlarmListBox& list) {
             list.setCurrentRow(0);
             list.ModifyAlarm(MaxAlarm(0, 7));
         },
         {7, 2, 3},
         0},
        {"remove selects the one before",
         [](CAlarmListBox& list) {
             list.setCurrentRow(2);
             list.RemoveAlarm();
         },
         {1, 2},
         1},
        {"removing the first leaves no selection",
         [](CAlarmListBox& list) {
             list.setCurrentRow(0);
             list.RemoveAlarm();
         },
         {2, 3},
         -1},
        {"remove without a selection does nothing",
         [](CAlarmListBox& list) {
             list.setCurrentRow(-1);
             list.RemoveAlarm();
         },
         {1, 2, 3},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlarmListBox list;
        for (const float limit : {1.0f, 2.0f, 3.0f}) {
            list.AddAlarm(MaxAlarm(0, limit));
        }
        c.edit(list);
        EXPECT_EQ(Limits(list), c.limits);
        EXPECT_EQ(list.count(), static_cast<int>(c.limits.size()));
        EXPECT_EQ(list.SelectedIndex(), c.selected);
    }
}

TEST_F(AlarmStatusTest, ListHoldsAtMostAThousandAlarms) {
    CAlarmListBox list;
    // Each append carries its loop index as the sequence position. Two appends too many and one
    // insert leave the count at MaxItems, and the last row still holds index MaxItems - 1, so the
    // extra items were refused rather than pushing others out.
    for (int i = 0; i < CAlarmListBox::MaxItems + 2; ++i) {
        list.AppendAlarm(MaxAlarm(0, 1), i);
    }
    list.InsertAlarm(MaxAlarm(0, 2));
    EXPECT_EQ(list.count(), CAlarmListBox::MaxItems);
    EXPECT_EQ(list.SequenceIndex(CAlarmListBox::MaxItems - 1), CAlarmListBox::MaxItems - 1);
}

// Counts the red pixels of the mark strip of the first item.
int RedMarkPixels(CAlarmListBox& list) {
    // The viewport is grabbed as painted, and only pure red pixels in the ItemHeight by ItemHeight
    // square at the top left are counted.
    const QImage image = list.viewport()->grab().toImage();
    int red = 0;
    for (int y = 0; y < CAlarmListBox::ItemHeight; ++y) {
        for (int x = 0; x < CAlarmListBox::ItemHeight; ++x) {
            red += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        }
    }
    return red;
}

TEST_F(AlarmStatusTest, ActiveAlarmBlinksBetweenTheTwoMarksAndALatchedOneShowsTheSmallOne) {
    // A value of 150 against the limit of 100 makes the alarm active before it is added to the
    // list.
    Sequence().Alarms() = {MaxAlarm(0, 100)};
    Evaluate(Record(1, 150));
    CAlarmListBox list;
    list.resize(300, 100);
    list.AddAlarm(Sequence().Alarms()[0]);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The mark blinks from the first paint on: each phase is measured while it is shown.
    ASSERT_TRUE(WaitWithEvents([&] { return list.BlinkPhase(); }));
    const int large = RedMarkPixels(list);
    ASSERT_TRUE(WaitWithEvents([&] { return !list.BlinkPhase(); }));
    const int small = RedMarkPixels(list);
    EXPECT_GT(large, small);
    EXPECT_GT(small, 0);

    // A value of 50 ends the activity, but the alarm stays latched. After ModifyAlarm even the
    // large blink phase shows only the small mark's pixel count.
    Evaluate(Record(2, 50));
    list.ModifyAlarm(Sequence().Alarms()[0]);
    ASSERT_TRUE(WaitWithEvents([&] { return list.BlinkPhase(); }));
    EXPECT_EQ(RedMarkPixels(list), small);

    // A fresh alarm that was never evaluated draws no red at all.
    list.RemoveAllAlarms();
    list.AddAlarm(MaxAlarm(0, 100));
    EXPECT_EQ(RedMarkPixels(list), 0);
}

TEST_F(AlarmStatusTest, WindowListsLatchedAlarmsAndConfirmsOnlyInactiveOnes) {
    // These are alarms on filter A with limit 100, on filter D with limit 10, and on A with limit
    // 500, which no record below reaches.
    Sequence().Alarms() = {MaxAlarm(0, 100), MaxAlarm(3, 10), MaxAlarm(0, 500)};
    // The open flag set here must be cleared when the view is destroyed, which is checked at the
    // end.
    AlarmWatcherInstance().SetAlarmWindowOpen(true);
    auto view = std::make_unique<CAlarmsView>();
    auto* confirm = view->Item<QPushButton>(CAlarmsView::ConfirmButton);
    CAlarmListBox& list = view->List();
    EXPECT_EQ(list.count(), 0);
    // Confirming with nothing listed shows a message box, recorded by the fixture's sink as id
    // 192.
    confirm->click();
    EXPECT_EQ(LastId(), 192);

    // Filters A and D exceed their limits: both alarms are listed with their sequence positions.
    Evaluate(Record(1, 150, 20));
    GetNotificationHub().PostWithRecord(NotifyNewMeasurement, Record(1, 150, 20));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.SequenceIndex(1), 1);
    list.setCurrentRow(0);
    // The selected alarm is still active, so confirming shows a different message and removes
    // nothing.
    confirm->click();
    EXPECT_EQ(LastId(), 193);
    EXPECT_EQ(list.count(), 2);

    // A falls back: its alarm stays latched until confirmed.
    Evaluate(Record(2, 50, 20));
    GetNotificationHub().PostWithRecord(NotifyNewMeasurement, Record(2, 50, 20));
    list.setCurrentRow(0);
    // The sink is emptied so that the check below sees only this confirmation. Confirming an
    // inactive latched alarm shows nothing, clears its latch and drops its row, which leaves only
    // D.
    sink.Clear();
    confirm->click();
    EXPECT_TRUE(sink.Shown().empty());
    EXPECT_FALSE(Sequence().Alarms()[0].IsAlarmLatched());
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.SequenceIndex(0), 1);

    // Firing again brings it back at the next measurement; hint 8 reloads as well.
    Evaluate(Record(3, 120, 20));
    GetNotificationHub().PostWithRecord(NotifyNewMeasurement, Record(3, 120, 20));
    EXPECT_EQ(list.count(), 2);
    // A latch cleared directly is not seen until the view reloads. The sequence-saved hint
    // rebuilds the list, so only the re-fired A alarm remains.
    Sequence().Alarms()[1].SetAlarmLatched(false);
    view->OnUpdate(nullptr, HintSequenceSaved, nullptr);
    EXPECT_EQ(list.count(), 1);

    view.reset();
    EXPECT_FALSE(AlarmWatcherInstance().IsAlarmWindowOpen());
}

} // namespace
