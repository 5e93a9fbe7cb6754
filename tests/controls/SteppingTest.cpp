/*
 * Checks that Up and Down keys, the spin arrows and the mouse wheel step the value of date, time,
 * interval, integer and float edits. Each table case sets the text and caret, presses one key,
 * then compares the new text and the selected text. Date, time and interval edits select the field
 * they stepped, while integer and float edits select nothing. Every edit is created with the
 * fixture's window as parent, so the window deletes it at teardown.
 */
#include "ControlsFixture.h"
#include "DateEdit.h"
#include "FloatEdit.h"
#include "IntEdit.h"
#include "IntervalEdit.h"
#include "SpinButton.h"
#include "TimeEdit.h"

#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdlib>

namespace {

// The caret is a character index: in "97-01-31", 0 and 1 sit in the year, 3 and 4 in the month, 6
// and 7 in the day.
struct StepCase {
    const char* text;
    int caret;
    int key; // Qt::Key_Up or Qt::Key_Down
    const char* expected;
    const char* selected; // the stepped field, selected after the step ("" when nothing changed)
};

// One edit is reused for every case. The text is set before the caret because setText moves the
// caret to the end.
void RunStepCases(QLineEdit& edit, std::initializer_list<StepCase> cases) {
    for (const StepCase& c : cases) {
        // The trace names the failing case, since all the cases run inside one test.
        SCOPED_TRACE(std::string(c.text) + " caret " + std::to_string(c.caret));
        edit.setText(QString::fromLatin1(c.text));
        edit.setCursorPosition(c.caret);
        QTest::keyClick(&edit, Qt::Key(c.key));
        EXPECT_EQ(edit.text().toStdString(), c.expected);
        EXPECT_EQ(edit.selectedText().toStdString(), c.selected);
    }
}

class Stepping : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // TZ is set and tzset called before any date is stepped, so local time follows Berlin's
        // rules, which the 30 March 1997 case relies on.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

// Stepping carries into the next field. In 1997, February has 28 days, so 31 February becomes 3
// March. Stepping the month down from 01 wraps to 12 of the year before. These cases step 34 up
// and 35 down, but not 35 up, 74 down, or the years 43 and 44 (2043 and 1944).
TEST_F(Stepping, DateStepsTheFieldUnderTheCaretWithinItsYears) {
    auto* edit = new CDateEdit(window.get());
    RunStepCases(*edit, {
                            {"97-01-31", 3, Qt::Key_Up, "97-03-03", "03"}, // 31 February carries over
                            {"97-05-10", 0, Qt::Key_Up, "98-05-10", "98"},
                            {"97-12-31", 7, Qt::Key_Up, "98-01-01", "01"},
                            {"97-01-15", 4, Qt::Key_Down, "96-12-15", "12"},
                            {"97-03-30", 6, Qt::Key_Down, "97-03-29", "29"}, // across the DST change
                            {"43-01-01", 0, Qt::Key_Down, "43-01-01", ""},   // 2043: not stepped
                            {"44-01-01", 0, Qt::Key_Up, "44-01-01", ""},     // 1944: not stepped
                            {"34-06-01", 0, Qt::Key_Up, "35-06-01", "35"},
                            {"35-06-01", 0, Qt::Key_Up, "35-06-01", ""},
                            {"35-06-01", 0, Qt::Key_Down, "34-06-01", "34"},
                            {"74-06-01", 0, Qt::Key_Down, "74-06-01", ""},
                            {"97-13-01", 0, Qt::Key_Up, "97-13-01", ""}, // does not parse
                            {"", 0, Qt::Key_Up, "", ""},
                        });
}

// Stepping wraps over the whole day: one second up from 23:59:59 carries through minutes and hours
// to 00:00:00. An hour down from 00 gives 23 and leaves no date to change.
TEST_F(Stepping, TimeStepsAroundTheClock) {
    auto* edit = new CTimeEdit(window.get());
    RunStepCases(*edit, {
                            {"23:59:59", 6, Qt::Key_Up, "00:00:00", "00"},
                            {"00:00:00", 0, Qt::Key_Down, "23:00:00", "23"},
                            {"12:59:00", 4, Qt::Key_Up, "13:00:00", "00"},
                            {"12:00:00", 8, Qt::Key_Down, "11:59:59", "59"},
                        });
}

// With days the fields are days:hours:minutes, with hours 0 to 23 and minutes 0 to 59. Stepping up
// has no upper bound (30 days to 31). Stepping down borrows only from hours, so 01:00:00 cannot
// step its minutes down.
TEST_F(Stepping, IntervalStepsUpWithoutBoundAndBorrowsOnlyFromHours) {
    auto* withDays = new CIntervalEdit(true, window.get());
    RunStepCases(*withDays, {
                                {"00:00:59", 6, Qt::Key_Up, "00:01:00", "00"},
                                {"00:23:00", 3, Qt::Key_Up, "01:00:00", "00"},
                                {"30:00:00", 0, Qt::Key_Up, "31:00:00", "31"},
                                {"01:01:00", 7, Qt::Key_Down, "01:00:59", "59"},
                                {"01:00:00", 7, Qt::Key_Down, "01:00:00", ""}, // days are never borrowed
                                {"00:00:00", 0, Qt::Key_Down, "00:00:00", ""},
                            });
    // Without days the fields are hours:minutes. Stepping the minutes down at 01:00 borrows an
    // hour, giving 00:59.
    auto* hoursMinutes = new CIntervalEdit(false, window.get());
    RunStepCases(*hoursMinutes, {
                                    {"01:00", 3, Qt::Key_Down, "00:59", "59"},
                                    {"00:59", 4, Qt::Key_Up, "01:00", "00"},
                                    {"00:10", 0, Qt::Key_Up, "01:10", "01"},
                                    {"00:00", 0, Qt::Key_Down, "00:00", ""},
                                });
}

// With range 0 to 120 and 1 to 2 excluded, Up from 0 jumps to 3 and Down from 3 falls back to 0.
// The bounds stop the step, and empty or non-numeric text is left alone.
TEST_F(Stepping, IntSkipsTheExcludedRangeAndStopsAtItsBounds) {
    auto* tube = new CIntEdit(202, window.get());
    tube->SetRange(0, 120);
    tube->SetExcludedRange(1, 2);
    RunStepCases(*tube, {
                            {"0", 1, Qt::Key_Up, "3", ""},
                            {"3", 1, Qt::Key_Up, "4", ""},
                            {"3", 1, Qt::Key_Down, "0", ""},
                            {"0", 1, Qt::Key_Down, "0", ""},
                            {"120", 1, Qt::Key_Up, "120", ""},
                            {"", 0, Qt::Key_Up, "", ""},
                            {"abc", 0, Qt::Key_Up, "abc", ""},
                        });
}

// Steps are one whole unit, clamped to the range: 149.50 up gives 150.00 rather than 150.50. The
// result is written with two decimals.
TEST_F(Stepping, FloatStepsByOneUpToTheBounds) {
    auto* edit = new CFloatEdit(window.get());
    edit->SetRange(50.0f, 150.0f);
    RunStepCases(*edit, {
                            {"100", 0, Qt::Key_Up, "101.00", ""},
                            {"149.50", 0, Qt::Key_Up, "150.00", ""},
                            {"50.50", 0, Qt::Key_Down, "50.00", ""},
                            {"", 0, Qt::Key_Down, "", ""},
                        });
}

TEST_F(Stepping, SpinArrowsAndTheWheelStepLikeTheKeys) {
    auto* edit = new CIntEdit(156, window.get());
    edit->SetRange(1, 100);
    edit->SetInt(10);
    // The window is shown so that mouse clicks reach the spin arrows.
    window->show();
    QTest::mouseClick(edit->Spin()->UpArrow(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("11"));
    QTest::mouseClick(edit->Spin()->DownArrow(), Qt::LeftButton);
    QTest::mouseClick(edit->Spin()->DownArrow(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("9"));

    const QPointF centre = QPointF(edit->rect().center());
    // An angle delta of 120 is one wheel notch, which steps once: 9 becomes 10.
    QWheelEvent wheelUp(centre, edit->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit, &wheelUp);
    EXPECT_EQ(edit->text(), QStringLiteral("10"));

    // The arrows never take the focus away, so a date keeps the field under its caret.
    auto* date = new CDateEdit(window.get());
    date->setText(QStringLiteral("97-05-10"));
    // The date edit gets the focus before its caret is placed at 4, in the month. The Up arrow
    // then steps 05 to 06 and leaves it selected.
    date->setFocus();
    date->setCursorPosition(4);
    QTest::mouseClick(date->Spin()->UpArrow(), Qt::LeftButton);
    EXPECT_EQ(date->text(), QStringLiteral("97-06-10"));
    EXPECT_EQ(date->selectedText(), QStringLiteral("06"));
}

} // namespace
