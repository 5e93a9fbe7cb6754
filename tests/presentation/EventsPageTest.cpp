/*
 * Tests how the window settings' event mask picks the event types shown, and how the events page
 * of the properties sheets edits that mask. IsEventShown is checked against a table of masks and
 * types. The page tests open the page, which is each sheet's last, change its check boxes by
 * keyboard or mouse and close with OK or Cancel. The mask is written only on OK.
 */
#include "EventsPage.h"

#include "EventVisibility.h"
#include "PagesFixture.h"
#include "PresentationResources.h"
#include "PresentationSheets.h"

#include <QCheckBox>

namespace {

// Bits 0 to 3 each govern one of the types 0 to 3, and bit 4 governs types 7 to 10 together. Types
// 5 and 6 show even with mask 0, and types 4 and 11 stay hidden even with every bit set (-1).
TEST(EventVisibility, EachKindFollowsItsBit) {
    struct Case {
        int mask;
        int type;
        bool shown;
    };
    const Case cases[] = {
        {0b00001, 0, true},  {0b11110, 0, false},  {0b00010, 1, true}, {0b11101, 1, false},
        {0b00100, 2, true},  {0b11011, 2, false},  {0b01000, 3, true}, {0b10111, 3, false},
        {0b10000, 7, true},  {0b10000, 8, true},   {0b10000, 9, true}, {0b10000, 10, true},
        {0b01111, 7, false}, {0b01111, 10, false}, {0, 5, true},       {0, 6, true},
        {-1, 4, false},      {-1, 11, false},
    };
    WindowSettings settings;
    for (const Case& c : cases) {
        settings.SetEventMask(c.mask);
        EXPECT_EQ(IsEventShown(settings, c.type), c.shown) << "mask " << c.mask << ", type " << c.type;
    }
}

TEST(PresentationResources, StringTableHoldsTheIntervalTexts) {
    const StringTable& strings = PresentationStrings();
    EXPECT_EQ(strings.Load(149), QStringLiteral("Please enter a legal Interval"));
    EXPECT_EQ(strings.Load(221), QStringLiteral("Unable to open task\nNo measurements"));
    EXPECT_EQ(FormatText(strings.Load(150), 0, 0, 1, 0, 12, 0),
              QStringLiteral("Please enter an interval between 00:00:01 and 00:12:00"));
}

class EventsPageTest : public PagesFixture {
protected:
    // Shows the sheet and makes its last page, the events page, active.
    template <typename Sheet> void OpenEventsPage(Sheet& sheet) {
        Show(sheet);
        // The events page is last, so its index is PageCount() - 1 in both the four-page graph
        // sheet and the three-page number sheet.
        EXPECT_TRUE(sheet.SetActivePage(sheet.PageCount() - 1));
        EXPECT_EQ(sheet.ActivePage(), &sheet.EventsPage());
    }
    static QCheckBox* Check(COEventsPage& page, int id) { return ControlOf<QCheckBox>(page, id); }
};

// Starting from 0b10101, the space bar clears bit 0 (user events) and the click sets bit 1 (air
// pressure), so OK stores 0b10110: type 0 is then hidden and type 1 shown.
TEST_F(EventsPageTest, ChecksShowTheMaskAndOkWritesTheChangedBits) {
    settings->SetEventMask(0b10101); // user events, alarms, monitor warnings
    CPresentationGraphSheet sheet(*settings);
    OpenEventsPage(sheet);
    ASSERT_EQ(sheet.PageCount(), 4);
    COEventsPage& page = sheet.EventsPage();
    // The five boxes mirror bits 0 to 4 of the mask in this order, so 0b10101 checks the first,
    // third and fifth.
    const std::pair<int, bool> shown[] = {
        {COEventsPage::UserEvents, true},      {COEventsPage::AirPressure, false},
        {COEventsPage::Alarms, true},          {COEventsPage::CommunicationErrors, false},
        {COEventsPage::MonitorWarnings, true},
    };
    for (const auto& [id, checked] : shown) {
        EXPECT_EQ(Check(page, id)->isChecked(), checked) << id;
    }
    // By keyboard: focus the user events box and toggle it with the space bar.
    Check(page, COEventsPage::UserEvents)->setFocus();
    QTest::keyClick(Check(page, COEventsPage::UserEvents), Qt::Key_Space);
    ClickIndicator(Check(page, COEventsPage::AirPressure));
    EXPECT_EQ(settings->GetEventMask(), 0b10101); // nothing written before OK
    ClickOk(sheet);
    EXPECT_EQ(settings->GetEventMask(), 0b10110);
    EXPECT_FALSE(settings->IsEventVisible(0));
    EXPECT_TRUE(settings->IsEventVisible(1));
}

// Mask -1 checks every box. The Alarms box is cleared and the sheet moves back to page 0 before
// Cancel, and the mask still reads -1, so leaving the page writes nothing either.
TEST_F(EventsPageTest, CancelLeavesTheMaskAfterThePageWasLeft) {
    settings->SetEventMask(-1);
    CPresentationNumSheet sheet(*settings);
    OpenEventsPage(sheet);
    ASSERT_EQ(sheet.PageCount(), 3);
    ClickIndicator(Check(sheet.EventsPage(), COEventsPage::Alarms));
    ASSERT_TRUE(sheet.SetActivePage(0));
    sheet.reject();
    EXPECT_EQ(settings->GetEventMask(), -1);
}

} // namespace
