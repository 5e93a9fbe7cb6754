/*
 * Runs the edits' validations in the saving direction and checks whether each text passes and
 * which message, if any, the recording sink got, including texts that hold bounds. It also checks
 * that numbers keep a decimal point under a German locale, and how a date and time edit pair
 * validates. For the pair it checks which edit takes the focus on failure and how two-digit years
 * are read back. Combo boxes are checked for finding items by float or by data.
 */
#include "ControlsFixture.h"
#include "DataComboBox.h"
#include "DateEdit.h"
#include "DateTimeEdit.h"
#include "FieldText.h"
#include "FloatEdit.h"
#include "IntEdit.h"
#include "IntervalEdit.h"
#include "TimeEdit.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

namespace {

// One text checked by a validation: the message id it shows (0 for none) and, for messages with
// bounds, the text shown.
struct CheckCase {
    const char* text;
    int messageId;
    // Null leaves the message text unchecked; only the id is compared.
    const char* message;
};

class Validation : public ControlsFixture {
protected:
    template <typename Edit, typename Check>
    void RunCases(Edit& edit, std::initializer_list<CheckCase> cases, Check check) {
        for (const CheckCase& c : cases) {
            SCOPED_TRACE(c.text);
            sink.Clear();
            edit.setText(QString::fromLatin1(c.text));
            const bool passed = Validate([&](DataExchange& dx) { check(dx); });
            EXPECT_EQ(passed, c.messageId == 0);
            EXPECT_EQ(LastId(), c.messageId);
            if (c.message != nullptr) {
                EXPECT_EQ(LastText().toStdString(), c.message);
            }
        }
    }
};

// The bounds are seconds shown as days:hours:minutes: 60 is 00:00:01 and 30*86400 is 30:00:00. The
// hours field is not capped at 23: 00:60:00 is 216000 seconds, within the bound. A wrong field
// count, an oversized number or empty text gets message 154 instead of a range message.
TEST_F(Validation, IntervalBoundsAreComparedInSecondsAndShownAsTheyAreTyped) {
    CIntervalEdit span(true, window.get());
    RunCases(span,
             {
                 {"30:00:00", 0, nullptr},
                 {"00:00:01", 0, nullptr},
                 {"30:00:01", 147, "Please enter an interval between 00:00:01 and 30:00:00"},
                 {"00:00:00", 147, nullptr},
                 {"29:23:59", 0, nullptr},
                 {"00:60:00", 0, nullptr}, // sixty hours: two and a half days
                 {"00:00", 154, nullptr},
                 {"99999999999:00:00", 154, nullptr},
                 {"", 154, nullptr},
             },
             [&](DataExchange& dx) { span.ValidateInterval(dx, 60, 30 * 86400); });

    // 86400 seconds shows as 01:00:00. The text 00:59:59 is 59 hours and 59 minutes, 215940
    // seconds, so it fails with message 147.
    CIntervalEdit rolling(true, window.get());
    RunCases(rolling,
             {
                 {"01:00:00", 0, nullptr},
                 {"01:00:01", 147, "Please enter an interval between 00:00:01 and 01:00:00"},
                 {"00:23:59", 0, nullptr},
                 {"00:59:59", 147, nullptr}, // 59 hours are more than a day
             },
             [&](DataExchange& dx) { rolling.ValidateInterval(dx, 60, 86400); });

    // Without days, 600 and 43200 seconds show as 00:10 and 12:00. This layout reports message 226
    // for range errors and 227 for text that is not an interval.
    CIntervalEdit average(false, window.get());
    RunCases(average,
             {
                 {"00:10", 0, nullptr},
                 {"12:00", 0, nullptr},
                 {"00:09", 226, "Please enter an interval between 00:10 and 12:00"},
                 {"12:01", 226, nullptr},
                 {"12", 227, nullptr},
                 {"ab:cd", 227, nullptr},
             },
             [&](DataExchange& dx) { average.ValidateInterval(dx, 600, 43200); });
}

// The whole text must be a number: "12abc" fails as not a number (155) rather than being read as
// 12. "-1" parses but is out of range, as are the excluded 1 and 2, so those get the range message
// 202.
TEST_F(Validation, IntParsesStrictlyAndRefusesTheExcludedRange) {
    CIntEdit tube(202, window.get());
    tube.SetRange(0, 120);
    tube.SetExcludedRange(1, 2);
    const char* tubeText = "Please enter a tube flushing time between 3 and 120, or 0 for no flushing";
    RunCases(tube,
             {
                 {"0", 0, nullptr},
                 {"3", 0, nullptr},
                 {"120", 0, nullptr},
                 {"1", 202, tubeText},
                 {"2", 202, tubeText},
                 {"121", 202, tubeText},
                 {"-1", 202, tubeText},
                 {"x", 155, "Please enter a valid number"},
                 {"", 155, nullptr},
                 {"12abc", 155, nullptr},
             },
             [&](DataExchange& dx) { tube.ValidateInt(dx); });

    // Numbers too large to hold fail as not a number (155), not as out of range (156).
    CIntEdit span(156, window.get());
    span.SetRange(1, 100000);
    RunCases(span,
             {
                 {"100000", 0, nullptr},
                 {"100001", 156, "Please enter a number between 1 and 100000"},
                 {"4294967297", 155, nullptr}, // 2^32 + 1 must not wrap to 1
                 {"99999999999999999999999", 155, nullptr},
             },
             [&](DataExchange& dx) { span.ValidateInt(dx); });
}

// With no range set, the message shows bounds 0.00 and 1000000.00, and values 0.01 beyond either
// bound get 158. NaN, infinity, an overflowing 1e999, a decimal comma and empty text all get 157.
TEST_F(Validation, FloatRefusesNonFiniteValuesAndValuesJustBeyondTheBounds) {
    CFloatEdit edit(window.get());
    const char* between = "Please enter a valid float between 0.00 and 1000000.00";
    RunCases(edit,
             {
                 {"0", 0, nullptr},
                 {"1000000", 0, nullptr},
                 {"101.33", 0, nullptr},
                 {"-0.01", 158, between},
                 {"1000000.01", 158, between},
                 {"nan", 157, "Please enter a valid float"},
                 {"inf", 157, nullptr},
                 {"1e999", 157, nullptr},
                 {"12,5", 157, nullptr},
                 {"", 157, nullptr},
             },
             [&](DataExchange& dx) { edit.ValidateFloat(dx); });
}

TEST_F(Validation, NumbersUseADecimalPointWhateverTheLocale) {
    // The default locale is saved and restored at the end, so later tests do not run under the
    // German locale. EXPECT checks do not stop the test, so the restore still runs after a
    // failure.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CFloatEdit edit(window.get());
    edit.SetFloat(101.33f);
    EXPECT_EQ(edit.text(), QStringLiteral("101.33"));
    EXPECT_FLOAT_EQ(edit.GetFloat(), 101.33f);
    edit.setText(QStringLiteral("nan"));
    // Text that is not a finite number reads back as 0.
    EXPECT_EQ(edit.GetFloat(), 0.0f);
    QLocale::setDefault(previous);
}

TEST_F(Validation, TypedDatesAndTimesMustBeInRangeWhileSteppingCarries) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    auto* date = new CDateEdit(window.get());
    auto* time = new CTimeEdit(window.get());
    DateTimeEdit both(date, time);
    window->show();
    // The window must be active, because a failed check is seen through QApplication::focusWidget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    both.SetDateTime(*LocalTimeOf(1997, 2, 28, 13, 5, 9));
    EXPECT_EQ(date->text(), QStringLiteral("97-02-28"));
    EXPECT_EQ(time->text(), QStringLiteral("13:05:09"));

    struct DateTimeCase {
        const char* date;
        const char* time;
        bool valid;
        bool failsOnDate;
    };
    // Typed dates do not carry the way stepping does: 97-02-29 fails where 96-02-29, a leap day,
    // passes. failsOnDate names the edit that should get the focus. When both date and time are
    // bad, the date gets it.
    const DateTimeCase cases[] = {
        {"97-02-28", "13:05:09", true, false},  {"43-12-31", "23:59:59", true, false},
        {"96-02-29", "00:00:00", true, false},  {"97-02-29", "00:00:00", false, true},
        {"97-02-30", "12:00:00", false, true},  {"97-13-01", "12:00:00", false, true},
        {"97-00-01", "12:00:00", false, true},  {"97-02-28", "24:00:00", false, false},
        {"97-02-28", "12:60:00", false, false}, {"97-02-28", "12:00", false, false},
        {"97-02-30", "25:00:00", false, true},
    };
    for (const DateTimeCase& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        // Cleared per case, so LastId tells this case's message only.
        sink.Clear();
        date->setText(QString::fromLatin1(c.date));
        time->setText(QString::fromLatin1(c.time));
        EXPECT_EQ(Validate([&](DataExchange& dx) { both.ValidateDateTime(dx); }), c.valid);
        if (!c.valid) {
            EXPECT_EQ(LastId(), 159);
            EXPECT_EQ(QApplication::focusWidget(), c.failsOnDate ? static_cast<QWidget*>(date) : time);
        }
    }

    // Two-digit years read back as 2043 for 43 and 1944 for 44.
    date->setText(QStringLiteral("43-01-01"));
    time->setText(QStringLiteral("00:00:00"));
    EXPECT_EQ(both.GetDateTime(), *LocalTimeOf(2043, 1, 1, 0, 0, 0));
    date->setText(QStringLiteral("44-01-01"));
    EXPECT_EQ(both.GetDateTime(), *LocalTimeOf(1944, 1, 1, 0, 0, 0));
}

TEST_F(Validation, DataComboFindsItemsByNumber) {
    CDataComboBox combo(window.get());
    // AddStringWithFloat returns the new item's index.
    EXPECT_EQ(combo.AddStringWithFloat(QStringLiteral("273 K"), 273.15f), 0);
    EXPECT_EQ(combo.AddStringWithFloat(QStringLiteral("293 K"), 293.15f), 1);
    combo.setCurrentIndex(-1);
    // With no item selected, both the float and the data read back as 0.
    EXPECT_EQ(combo.GetSelFloat(), 0.0f);
    EXPECT_EQ(combo.GetSelData(), 0);
    // 293.1505 lies 0.0005 from 293.15, inside the tolerance, so item 1 is selected.
    EXPECT_EQ(combo.SelectFloat(293.1505f), 1);
    EXPECT_FLOAT_EQ(combo.GetSelFloat(), 293.15f);
    EXPECT_EQ(combo.SelectFloat(293.152f), -1); // not strictly within 0.001
    // A failed SelectFloat leaves no item selected.
    EXPECT_EQ(combo.currentIndex(), -1);

    CDataComboBox gases(window.get());
    gases.AddStringWithData(QStringLiteral("CO2"), 0);
    gases.AddStringWithData(QStringLiteral("Water Vapour"), 5);
    EXPECT_EQ(gases.SelectData(5), 1);
    EXPECT_EQ(gases.GetSelData(), 5);
    EXPECT_EQ(gases.SelectData(3), -1);
    // After a failed SelectData, GetSelData gives 0, the same data the CO2 item carries, so 0
    // alone does not show a match.
    EXPECT_EQ(gases.GetSelData(), 0);
}

} // namespace
