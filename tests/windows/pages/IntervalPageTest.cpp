/*
 * Checks the interval page of the graph window sheet: how it shows the time span, the number span
 * and the rolling average, how it switches between time mode and number mode, and which entries OK
 * validates and writes. The fixture sets a 7200-second span, a number span of 100 and an average
 * length of 10, then opens the sheet once per test. The time span is shown as DD:HH:MM and stored
 * in seconds. The rolling time in time mode is stored in minutes. Focusing an edit checks the mode
 * it belongs to.
 */
#include "IntEdit.h"
#include "IntervalEdit.h"
#include "PagesFixture.h"
#include "WindowPropertySheets.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

class IntervalPage : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        settings->SetTimeSpan(2 * 3600);
        settings->SetNumberSpan(100);
        settings->SetAverageLength(10);
        sheet = std::make_unique<CGraphWindowSheet>(*settings);
        Show(*sheet);
        page = &sheet->IntervalPage();
    }
    // The sheet holds a reference to *settings, so it is destroyed before the base TearDown resets
    // settings.
    void TearDown() override {
        sheet.reset();
        PagesFixture::TearDown();
    }

    CIntervalEdit* TimeSpan() const { return ControlOf<CIntervalEdit>(page, 1092); }
    CIntEdit* NumberSpan() const { return ControlOf<CIntEdit>(page, 1091); }
    CIntEdit* RollingNumber() const { return ControlOf<CIntEdit>(page, 1071); }
    CIntervalEdit* RollingTime() const { return ControlOf<CIntervalEdit>(page, 1072); }

    std::unique_ptr<CGraphWindowSheet> sheet;
    // The page is owned by the sheet and stays valid only while the sheet lives.
    COXAxisPage* page = nullptr;
};

TEST_F(IntervalPage, ShowsTheSettingsAndConvertsTheRollingAverageBetweenTheModes) {
    // 7200 seconds is 2 hours, shown as 00:02:00 in DD:HH:MM.
    EXPECT_EQ(TimeSpan()->text(), QStringLiteral("00:02:00"));
    EXPECT_EQ(NumberSpan()->text(), QStringLiteral("100"));
    // An average length of 10 is 10 minutes in time mode.
    EXPECT_EQ(RollingTime()->text(), QStringLiteral("00:00:10"));
    EXPECT_TRUE(ControlOf<QRadioButton>(page, 1074)->isChecked());
    EXPECT_TRUE(RollingTime()->isVisible());
    EXPECT_FALSE(RollingNumber()->isVisible());
    EXPECT_EQ(ControlOf<QLabel>(page, 1087)->text(), QStringLiteral("DD:HH:MM"));

    // Radio button 1089 selects number mode. The 10 minutes carry over as 10 measurements.
    ClickIndicator(page->Item(1089));
    EXPECT_EQ(page->RollingMode(), 1);
    EXPECT_TRUE(RollingNumber()->isVisible());
    EXPECT_FALSE(RollingTime()->isVisible());
    EXPECT_EQ(RollingNumber()->text(), QStringLiteral("10"));
    EXPECT_EQ(ControlOf<QLabel>(page, 1087)->text(), QStringLiteral("measurements"));
    QTest::keyClick(RollingNumber(), Qt::Key_Up);
    EXPECT_EQ(RollingNumber()->text(), QStringLiteral("11"));

    // Focusing the time interval checks "Time" again: 11 measurements become 11 minutes.
    TimeSpan()->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(ControlOf<QRadioButton>(page, 1074)->isChecked());
    // The count 11 is kept and read as 11 minutes.
    EXPECT_EQ(RollingTime()->text(), QStringLiteral("00:00:11"));
    NumberSpan()->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(ControlOf<QRadioButton>(page, 1089)->isChecked());
}

TEST_F(IntervalPage, ValidatesOnlyTheCheckedModeAndWritesOnlyIt) {
    struct Case {
        bool numberMode;
        const char* timeSpan;
        const char* rollingTime;
        const char* numberSpan;
        const char* rollingNumber;
        int message; // 0: accepted
    };
    // Each case is refused with its message. In time mode, 30:00:01 is over 30 days, 00:00:00 is
    // zero, 1:2 cannot be read, and 01:00:01 exceeds a day of rolling time. In number mode, 100001
    // and 5001 exceed their limits, an empty text cannot be read, and 4294967297, which is 2^32 +
    // 1, is refused too.
    const Case cases[] = {
        {false, "30:00:01", "00:00:10", "100", "10", 147},
        {false, "00:00:00", "00:00:10", "100", "10", 147},
        {false, "1:2", "00:00:10", "100", "10", 154},
        {false, "00:02:00", "01:00:01", "100", "10", 147},
        {false, "00:02:00", "00:59:59", "100", "10", 147}, // 59 hours: more than a day
        {true, "xx", "xx", "100001", "10", 156},
        {true, "xx", "xx", "100", "5001", 156},
        {true, "xx", "xx", "100", "", 155},
        {true, "xx", "xx", "4294967297", "10", 155},
    };
    const WindowSettings before = *settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.timeSpan) + " " + c.rollingTime + " " + c.numberSpan + " " +
                     c.rollingNumber);
        sink.Clear();
        // The mode is checked directly, so only the checked mode's edits are validated.
        ControlOf<QRadioButton>(page, c.numberMode ? 1089 : 1074)->setChecked(true);
        TimeSpan()->setText(QString::fromLatin1(c.timeSpan));
        RollingTime()->setText(QString::fromLatin1(c.rollingTime));
        NumberSpan()->setText(QString::fromLatin1(c.numberSpan));
        RollingNumber()->setText(QString::fromLatin1(c.rollingNumber));
        ClickOk(*sheet);
        EXPECT_EQ(LastId(), c.message);
        EXPECT_TRUE(sheet->isVisible());
    }
    // Every case was refused, so neither span changed.
    EXPECT_EQ(settings->GetTimeSpan(), before.GetTimeSpan());
    EXPECT_EQ(settings->GetNumberSpan(), before.GetNumberSpan());

    // Time mode: the unchecked number edit may hold anything; the number span stays.
    ControlOf<QRadioButton>(page, 1074)->setChecked(true);
    TimeSpan()->setText(QStringLiteral("30:00:00"));
    RollingTime()->setText(QStringLiteral("01:00:00"));
    NumberSpan()->setText(QStringLiteral("junk"));
    ControlOf<QCheckBox>(page, 1024)->setChecked(true);
    sink.Clear();
    // Return in the time span edit accepts the sheet, just like OK.
    QTest::keyClick(TimeSpan(), Qt::Key_Return);
    EXPECT_TRUE(sink.Shown().empty());
    EXPECT_FALSE(sheet->isVisible());
    // 30:00:00 is 30 days, 30 × 86400 seconds. The rolling time 01:00:00 is one day, 1440 minutes.
    EXPECT_EQ(settings->GetTimeSpan(), 30 * 86400);
    EXPECT_EQ(settings->GetAverageLength(), 1440);
    EXPECT_TRUE(settings->IsAveraging());
    EXPECT_FALSE(settings->IsNumberMode());
    // The number edit's junk is neither validated nor written in time mode.
    EXPECT_EQ(settings->GetNumberSpan(), 100);
}

TEST_F(IntervalPage, NumberModeLeavesTheTimeSpanAlone) {
    ClickIndicator(page->Item(1089));
    NumberSpan()->setText(QStringLiteral("500"));
    RollingNumber()->setText(QStringLiteral("25"));
    TimeSpan()->setText(QStringLiteral("??"));
    ClickOk(*sheet);
    EXPECT_TRUE(sink.Shown().empty());
    EXPECT_TRUE(settings->IsNumberMode());
    EXPECT_EQ(settings->GetNumberSpan(), 500);
    EXPECT_EQ(settings->GetRangeFirstNum(), 1);
    EXPECT_EQ(settings->GetAverageLength(), 25);
    // In number mode the unreadable time span is ignored, and the stored 7200 seconds stay.
    EXPECT_EQ(settings->GetTimeSpan(), 2 * 3600);
}

// The keys a user edits the time span with: the whole text, or a field selected with Shift and the
// arrows, is typed over (separators typed where they stand), Backspace and Delete take single
// digits.
TEST_F(IntervalPage, TypingOverFieldsOfTheTimeSpanSetsIt) {
    CIntervalEdit* span = TimeSpan();
    // The click at x = 4 gives the edit focus near its left end.
    QTest::mouseClick(span, Qt::LeftButton, {}, QPoint(4, span->height() / 2));
    ASSERT_TRUE(span->hasFocus());
    auto keys = [span](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
        for (const auto& [key, modifiers] : presses) {
            QTest::keyClick(span, key, modifiers);
        }
    };
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;

    // Ctrl+A selects the whole text, so the typed text replaces it.
    keys({{Qt::Key_A, Qt::ControlModifier}});
    QTest::keyClicks(span, QStringLiteral("00:02:45"));
    EXPECT_EQ(span->text(), QStringLiteral("00:02:45"));

    // Home and three Right presses put the caret after "00:". Two Shift+Right presses then select
    // the hours field.
    keys({{Qt::Key_Home, none},
          {Qt::Key_Right, none},
          {Qt::Key_Right, none},
          {Qt::Key_Right, none},
          {Qt::Key_Right, shift},
          {Qt::Key_Right, shift}});
    EXPECT_EQ(span->selectedText(), QStringLiteral("02"));
    QTest::keyClicks(span, QStringLiteral("12"));
    EXPECT_EQ(span->text(), QStringLiteral("00:12:45"));

    // The three Backspaces from the end remove only the two digits, and the last colon stays.
    keys({{Qt::Key_End, none},
          {Qt::Key_Backspace, none},
          {Qt::Key_Backspace, none},
          {Qt::Key_Backspace, none}});
    EXPECT_EQ(span->text(), QStringLiteral("00:12:"));
    QTest::keyClicks(span, QStringLiteral("30"));
    // Delete at the start removes one digit of the days field.
    keys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}});
    EXPECT_EQ(span->text(), QStringLiteral("0:12:30"));

    keys({{Qt::Key_Return, none}});
    EXPECT_TRUE(sink.Shown().empty());
    EXPECT_FALSE(sheet->isVisible());
    // 0:12:30 is 0 days, 12 hours and 30 minutes, so 45000 seconds.
    EXPECT_EQ(settings->GetTimeSpan(), 12 * 3600 + 30 * 60);
}

} // namespace
