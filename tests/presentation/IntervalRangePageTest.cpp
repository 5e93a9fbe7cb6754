/*
 * Tests the Interval page, COXAxisRangePage, of the window properties sheets over a task with
 * recorded sequences. The tests cover the sequence combo and what each entry puts into the From,
 * To and number edits, the checks OK makes before writing the range, and how typed times are read
 * across daylight saving changes. Each test builds a sheet over a WindowSettings object, types or
 * chooses values, and expects the settings to change only on an accepted OK. The fixture installs
 * the presentation program's strings, records message boxes in sink and sets the string id used
 * for an illegal interval.
 */
#include "DateEdit.h"
#include "IntEdit.h"
#include "IntervalEdit.h"
#include "MessageBoxSink.h"
#include "PagesFixture.h"
#include "PresentationResources.h"
#include "PresentationSheets.h"
#include "SequenceSpansFixture.h"
#include "SheetPageMemory.h"
#include "StandardCommands.h"
#include "TimeEdit.h"
#include "WindowStringIds.h"
#include "XAxisRangePage.h"
#include "YAxisPage.h"
#include "ZoneScope.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

namespace {

// The calibration program's graph sheet as far as the Interval page goes.
class CalibrationIntervalSheet : public WindowPropertiesSheet {
public:
    // The member page is built before this body runs, so AddRangePage receives a constructed page;
    // it is the sheet's only page.
    explicit CalibrationIntervalSheet(WindowSettings& settings)
        : WindowPropertiesSheet(QStringLiteral("Graph Window Properties"), nullptr, settings,
                                SheetPageMemory::GraphSheet) {
        AddRangePage(page);
    }
    // The calibration form has no rolling average group, which the illegal-interval test checks.
    COXAxisRangePage page{COXAxisRangePage::CalibrationForm};
};

// A task with the recorded sequences 1 to 3 over measurements 1 to 30, one minute apart, and the
// prepared sequence 4; the presentation program's texts; a window showing measurements 11 to 20.
class IntervalRangePageTest : public SequenceSpansFixture {
protected:
    void SetUp() override {
        SequenceSpansFixture::SetUp();
        // Page memory is cleared so each sheet opens on its first page unless a test sets a page.
        GetSheetPageMemory().Clear();
        UseLegalIntervalMessage(PresentationLegalInterval);
        settings.SetNumberMode(true);
        // The stored range is measurements 11 to 20 in number mode, with the matching times; that
        // is exactly sequence 2 of RecordThreeSequences.
        settings.SetRangeFirstNum(11);
        settings.SetRangeLastNum(20);
        settings.SetRangeFirstTime(TimeOf(11));
        settings.SetRangeLastTime(TimeOf(20));
        // The rolling count the page starts from; switching to Time shows it as 00:00:10.
        settings.SetAverageLength(10);
    }
    void TearDown() override {
        // The string ids and page memory are global, so they are reset for the next test.
        SetWindowStringIds({});
        GetSheetPageMemory().Clear();
        SequenceSpansFixture::TearDown();
    }

    static void RecordThreeSequences() {
        // Thirty measurements, ten per sequence: 1 to 10, 11 to 20 and 21 to 30, as the combo
        // tests show; the prepared sequence 4 has none.
        AddMeasurements(1, 30);
        WriteSequenceSpans({Recorded(1), Recorded(2), Recorded(3), Prepared(4)});
    }

    template <typename Sheet> static void Show(Sheet& sheet) { ShowSheet(sheet); }
    static void ClickOk(QWidget& sheet) { ClickSheetOk(sheet); }

    static QComboBox* Combo(const COXAxisRangePage& page) {
        return page.Item<QComboBox>(COXAxisRangePage::SequenceCombo);
    }
    // Collects the combo's item texts in order, for comparison with a whole expected list.
    static QStringList Entries(const COXAxisRangePage& page) {
        QStringList entries;
        for (int i = 0; i < Combo(page)->count(); ++i) {
            entries << Combo(page)->itemText(i);
        }
        return entries;
    }
    static QString Text(const COXAxisRangePage& page, int id) { return page.Item<QLineEdit>(id)->text(); }
    static void SetText(const COXAxisRangePage& page, int id, const QString& text) {
        page.Item<QLineEdit>(id)->setText(text);
    }
    // The page shows the time as From (or To) and the numbers.
    static void ExpectEnds(const COXAxisRangePage& page, std::time_t from, std::time_t to, int first,
                           int last) {
        EXPECT_EQ(Text(page, COXAxisRangePage::FromDate), CDateEdit::DateText(from));
        EXPECT_EQ(Text(page, COXAxisRangePage::FromTime), CTimeEdit::TimeText(from));
        EXPECT_EQ(Text(page, COXAxisRangePage::ToDate), CDateEdit::DateText(to));
        EXPECT_EQ(Text(page, COXAxisRangePage::ToTime), CTimeEdit::TimeText(to));
        EXPECT_EQ(Text(page, COXAxisRangePage::FirstNumber), QString::number(first));
        EXPECT_EQ(Text(page, COXAxisRangePage::LastNumber), QString::number(last));
    }

    // The presentation program numbers "Please enter a legal Interval" 149, the calibration
    // program 153.
    static constexpr int PresentationLegalInterval = 149;
    static constexpr int CalibrationLegalInterval = 153;
    // Sets only the illegal-interval id; the other fields keep the values of a new
    // WindowStringIds.
    static void UseLegalIntervalMessage(int id) {
        WindowStringIds ids;
        ids.legalInterval = id;
        SetWindowStringIds(ids);
    }

    // The string id of the latest message box, or 0 when none was shown.
    int LastId() const { return sink.Shown().empty() ? 0 : sink.Shown().back().stringId; }

    // Members are built in order and destroyed in reverse: the program strings stay installed for
    // the whole test, and scopedSink, declared after sink, goes before sink is destroyed.
    ScopedProgramStrings strings{PresentationStrings()};
    RecordingMessageBoxSink sink;
    ScopedMessageBoxSink scopedSink{sink};
    WindowSettings settings;
};

TEST_F(IntervalRangePageTest, ANewWindowStartsOnAllAndOkTakesTheWholeTask) {
    RecordThreeSequences();
    CPresentationGraphSheet sheet(settings);
    // SetSelectAll(true) makes the page start on "(All)", whose ends are the first and last
    // measurement of the listed sequences, 1 and 30 here.
    sheet.IntervalPage().SetSelectAll(true);
    Show(sheet);
    const COXAxisRangePage& page = sheet.IntervalPage();
    ASSERT_EQ(sheet.ActivePage(), &page);
    EXPECT_EQ(Entries(page), (QStringList{"(All)", "Sequence 1", "Sequence 2", "Sequence 3"}));
    EXPECT_EQ(Combo(page)->currentIndex(), 0);
    ExpectEnds(page, TimeOf(1), TimeOf(30), 1, 30);
    EXPECT_EQ(settings.GetRangeFirstNum(), 11) << "nothing written before OK";

    // Only OK writes "(All)"'s ends into the settings, replacing 11 to 20 with 1 to 30 and the
    // matching times.
    ClickOk(sheet);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(settings.GetRangeFirstNum(), 1);
    EXPECT_EQ(settings.GetRangeLastNum(), 30);
    EXPECT_EQ(settings.GetRangeFirstTime(), TimeOf(1));
    EXPECT_EQ(settings.GetRangeLastTime(), TimeOf(30));
}

// Rows without measurements of their own (the prepared one, and rows repeating the numbers before
// them) are neither offered nor part of "(All)"; each entry takes the ends of the sequence it
// names.
TEST_F(IntervalRangePageTest, SequencesWithoutMeasurementsAreNotOffered) {
    AddMeasurements(1, 20);
    // Sequence 2's recorded span, measurements 11 to 20, numbered as sequence 3; rows 4 and 5
    // repeat its numbers and row 2 is only prepared, so the combo lists sequences 1 and 3.
    const SequenceSpan third = Renumbered(Recorded(2), 3);
    WriteSequenceSpans({Recorded(1), Prepared(2), third, Repeating(third, 4), Repeating(third, 5)});
    CPresentationGraphSheet sheet(settings);
    Show(sheet);
    COXAxisRangePage& page = sheet.IntervalPage();
    EXPECT_EQ(Entries(page), (QStringList{"(All)", "Sequence 1", "Sequence 3"}));
    EXPECT_EQ(Combo(page)->currentIndex(), 2) << "the range 11 to 20 is sequence 3's";

    Combo(page)->setFocus();
    // Home selects "(All)", from sequence 1's start to sequence 3's end; End selects the last
    // entry, sequence 3 at index 2; Up from there selects sequence 1, 1 to 10.
    QTest::keyClick(Combo(page), Qt::Key_Home);
    ExpectEnds(page, TimeOf(1), TimeOf(20), 1, 20);
    QTest::keyClick(Combo(page), Qt::Key_End);
    EXPECT_EQ(Combo(page)->currentIndex(), 2);
    ExpectEnds(page, TimeOf(11), TimeOf(20), 11, 20);
    QTest::keyClick(Combo(page), Qt::Key_Up);
    ExpectEnds(page, TimeOf(1), TimeOf(10), 1, 10);
}

TEST_F(IntervalRangePageTest, TheComboShowsTheRangesSequenceFromTheSecondActivationAndFillsTheEdits) {
    RecordThreeSequences();
    CPresentationNumSheet sheet(settings);
    Show(sheet);
    COXAxisRangePage& page = sheet.IntervalPage();
    EXPECT_EQ(Combo(page)->currentIndex(), 3) << "the last listed sequence, whatever the range";
    ExpectEnds(page, TimeOf(11), TimeOf(20), 11, 20);
    // Leaving for page 1 and returning makes the page look up the stored range among the
    // sequences: 11 to 20 is sequence 2, at index 2 after "(All)".
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(Combo(page)->currentIndex(), 2);

    // A range that matches no sequence selects none on the next return.
    SetText(page, COXAxisRangePage::FirstNumber, QStringLiteral("12"));
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(Combo(page)->currentIndex(), -1);

    // Choosing sequence 1 by keyboard fills both ends; the mode stays as it was.
    Combo(page)->setCurrentIndex(0);
    QTest::keyClick(&sheet, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(Combo(page)->hasFocus());
    QTest::keyClick(Combo(page), Qt::Key_Down);
    EXPECT_EQ(Combo(page)->currentIndex(), 1);
    ExpectEnds(page, TimeOf(1), TimeOf(10), 1, 10);
    EXPECT_TRUE(page.Item<QRadioButton>(COXAxisRangePage::NumberRadio)->isChecked());

    // Focus in a date checks "Time"; the rolling count of 10 becomes ten minutes.
    page.Item(COXAxisRangePage::FromDate)->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(page.Item<QRadioButton>(COXAxisRangePage::TimeRadio)->isChecked());
    EXPECT_EQ(Text(page, COXAxisRangePage::RollingTime), QStringLiteral("00:00:10"));
    EXPECT_EQ(page.RollingMode(), 0);
    page.Item(COXAxisRangePage::LastNumber)->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(page.Item<QRadioButton>(COXAxisRangePage::NumberRadio)->isChecked());

    // OK writes sequence 1's numbers, 1 to 10, and keeps number mode.
    ClickOk(sheet);
    EXPECT_EQ(settings.GetRangeFirstNum(), 1);
    EXPECT_EQ(settings.GetRangeLastNum(), 10);
    EXPECT_TRUE(settings.IsNumberMode());
}

TEST_F(IntervalRangePageTest, AllTakesOnlyListedSequencesAndLeavesTheEditsWithoutOne) {
    // With only a prepared row, the combo holds just "(All)" and the edits keep the stored 11 to
    // 20; a recorded sequence that was never closed is still listed, and "(All)" then reaches the
    // last measurement, 10 or 20.
    const struct {
        const char* name;
        std::vector<SequenceSpan> spans;
        std::int32_t measuredUpTo;
        int entries;
        std::time_t from, to;
        int first, last;
    } cases[] = {
        {"a new task: its one row is prepared", {Prepared(1)}, 0, 1, TimeOf(11), TimeOf(20), 11, 20},
        {"one sequence that was never closed", {Recorded(1)}, 10, 2, TimeOf(1), TimeOf(10), 1, 10},
        {"the last sequence never closed", {Recorded(1), Recorded(2)}, 20, 3, TimeOf(1), TimeOf(20), 1, 20},
    };
    // Measurements stay in the task between cases, so each case adds only those above the highest
    // added so far.
    std::int32_t measured = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddMeasurements(measured + 1, c.measuredUpTo);
        measured = std::max(measured, c.measuredUpTo);
        WriteSequenceSpans(c.spans);
        CPresentationGraphSheet sheet(settings);
        sheet.IntervalPage().SetSelectAll(true);
        Show(sheet);
        const COXAxisRangePage& page = sheet.IntervalPage();
        EXPECT_EQ(Combo(page)->count(), c.entries);
        ExpectEnds(page, c.from, c.to, c.first, c.last);
        // Cancel keeps settings at 11 to 20 for the next case.
        sheet.reject();
    }
}

TEST_F(IntervalRangePageTest, EachFormRefusesAnIllegalIntervalWithItsMessage) {
    RecordThreeSequences();
    // A message of -1 expects some refusal without checking its id. The rolling time may be up to
    // 00:12:00, and 00:12:01 or zero is refused. In number mode equal ends are taken, while in
    // time mode To must come after From.
    const struct {
        const char* name;
        bool calibration;
        bool numberMode;
        const char* to; // the To time, or the last number
        const char* rolling;
        int message; // 0: accepted
    } cases[] = {
        {"time, To equal to From", false, false, "10:10:00", "00:00:10", 149},
        {"time, To before From", false, false, "10:09:59", "00:00:10", 149},
        {"time, To after From", false, false, "10:10:01", "00:00:10", 0},
        {"numbers equal", false, true, "11", "10", 0},
        {"numbers reversed", false, true, "10", "10", 149},
        {"number beyond the limit", false, true, "100001", "10", 156},
        {"rolling twelve hours", false, false, "10:19:00", "00:12:00", 0},
        {"rolling beyond twelve hours", false, false, "10:19:00", "00:12:01", -1},
        {"rolling none", false, false, "10:19:00", "00:00:00", -1},
        {"rolling count beyond 5000", false, true, "20", "5001", 156},
        {"calibration: time equal", true, false, "10:10:00", "", 153},
        {"calibration: numbers equal", true, true, "11", "", 0},
        {"calibration: numbers reversed", true, true, "10", "", 153},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal id is whatever the window string ids hold, so each form expects its own
        // program's number, 149 or 153.
        UseLegalIntervalMessage(c.calibration ? CalibrationLegalInterval : PresentationLegalInterval);
        // Each case edits a copy of settings, so an accepted case does not move the starting range
        // of the next.
        WindowSettings edited = settings;
        std::unique_ptr<WindowPropertiesSheet> sheet;
        COXAxisRangePage* page = nullptr;
        // page is taken from the concrete sheet before the pointer is moved into the base
        // unique_ptr; moving the pointer leaves the sheet object where it is, so page stays valid.
        if (c.calibration) {
            auto made = std::make_unique<CalibrationIntervalSheet>(edited);
            page = &made->page;
            sheet = std::move(made);
        } else {
            auto made = std::make_unique<CPresentationGraphSheet>(edited);
            page = &made->IntervalPage();
            sheet = std::move(made);
        }
        Show(*sheet);
        // Only the presentation form has the rolling average group.
        EXPECT_EQ(page->Item(RollingAverageGroup::Averaging) != nullptr, !c.calibration);
        page->Item<QRadioButton>(c.numberMode ? COXAxisRangePage::NumberRadio : COXAxisRangePage::TimeRadio)
            ->setChecked(true);
        if (!c.calibration) {
            // In number mode the rolling value is a count of measurements, in time mode a time.
            const int rollingEdit =
                c.numberMode ? int(RollingAverageGroup::RollingNumber) : int(COXAxisRangePage::RollingTime);
            SetText(*page, rollingEdit, QString::fromLatin1(c.rolling));
        }
        // From is measurement 11 at 10:10:00.
        if (c.numberMode) {
            SetText(*page, COXAxisRangePage::LastNumber, QString::fromLatin1(c.to));
        } else {
            // The To date is set to From's day, so the To time alone decides the order against
            // From at 10:10:00.
            SetText(*page, COXAxisRangePage::ToDate, CDateEdit::DateText(TimeOf(11)));
            SetText(*page, COXAxisRangePage::ToTime, QString::fromLatin1(c.to));
        }
        sink.Clear();
        ClickOk(*sheet);
        // An accepted case shows no box and closes the sheet; a refused one shows a box, keeps the
        // sheet open and leaves the copy at 20 and TimeOf(20).
        if (c.message == 0) {
            EXPECT_TRUE(sink.Shown().empty());
            EXPECT_FALSE(sheet->isVisible());
        } else {
            ASSERT_FALSE(sink.Shown().empty());
            if (c.message > 0) {
                EXPECT_EQ(LastId(), c.message);
            }
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_EQ(edited.GetRangeLastNum(), 20) << "nothing written";
            EXPECT_EQ(edited.GetRangeLastTime(), TimeOf(20));
            // Rejecting closes the refused sheet before the next case builds its own.
            sheet->reject();
        }
    }
}

// The axis pages refuse a maximum not above the minimum with the presentation program's own
// message (149; its 153 is "Unable to create file").
TEST_F(IntervalRangePageTest, TheAxisPageRefusesAnIllegalScaleWithTheProgramsMessage) {
    RecordThreeSequences();
    CPresentationGraphSheet sheet(settings);
    Show(sheet);
    ASSERT_TRUE(sheet.SetActivePage(1));
    COYAxisPage& left = sheet.LeftAxisPage();
    ControlOf<QRadioButton>(left, 1046)->setChecked(true);
    ControlOf<QLineEdit>(left, 1076)->setText(QStringLiteral("5"));
    ControlOf<QLineEdit>(left, 1075)->setText(QStringLiteral("5"));
    ClickOk(sheet);
    // The text comes from the presentation table the fixture installs, so id 149 shows "Please
    // enter a legal Interval".
    EXPECT_EQ(LastId(), PresentationLegalInterval);
    ASSERT_FALSE(sink.Shown().empty());
    EXPECT_EQ(sink.Shown().back().text, QStringLiteral("Please enter a legal Interval"));
    EXPECT_TRUE(sheet.isVisible());
    sheet.reject();
}

// Typed times that the clock does not show exactly once, in Berlin: a bound in the hour the clock
// skips when summer time begins is refused with a message that says so; an end in the hour it
// repeats when summer time ends, before the start as its first pass, is its second pass.
TEST_F(IntervalRangePageTest, TypedBoundsInTheSkippedOrTheRepeatedHourAreReadAsTheClockShowedThem) {
    // The local zone is Berlin for this test, so typed clock times are read by its summer time
    // rules.
    const ZoneScope zone("Europe/Berlin");
    RecordThreeSequences();
    // The id set for a skipped clock time; its text in the presentation table is checked after the
    // cases.
    constexpr int SkippedTime = 260;
    WindowStringIds ids;
    ids.legalInterval = PresentationLegalInterval;
    ids.skippedTime = SkippedTime;
    SetWindowStringIds(ids);
    // The expected times are std::time_t seconds. 01:59:59 and 03:00:00 lie one second apart
    // because the clock skips 02:00 to 02:59. From 02:10 to 02:20 in the first pass is 600
    // seconds. From 02:20 in the first pass to 02:19 in the second is 3540 seconds, one hour less
    // a minute. A day earlier no hour repeats, so To before From is simply refused with 149.
    const struct {
        const char* name;
        const char *fromDate, *fromTime, *toDate, *toTime;
        int message; // 0: taken
        std::time_t from, to;
    } cases[] = {
        {"From in the skipped hour", "24-03-31", "02:30:00", "24-03-31", "04:00:00", SkippedTime, 0, 0},
        {"To in the skipped hour", "24-03-31", "01:30:00", "24-03-31", "02:59:59", SkippedTime, 0, 0},
        {"around the skipped hour", "24-03-31", "01:59:59", "24-03-31", "03:00:00", 0, 1711846799,
         1711846800},
        {"both in the repeated hour's first pass", "24-10-27", "02:10:00", "24-10-27", "02:20:00", 0,
         1729987800, 1729988400},
        {"To before From: its second pass", "24-10-27", "02:20:00", "24-10-27", "02:19:00", 0, 1729988400,
         1729991940},
        {"To before From a day earlier", "24-10-26", "02:20:00", "24-10-26", "02:19:00",
         PresentationLegalInterval, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSettings edited = settings;
        CPresentationGraphSheet sheet(edited);
        Show(sheet);
        COXAxisRangePage& page = sheet.IntervalPage();
        page.Item<QRadioButton>(COXAxisRangePage::TimeRadio)->setChecked(true);
        // Both date edits are typed in the same short year-month-day form the table holds, so each
        // case sets exactly the clock times it names.
        SetText(page, COXAxisRangePage::FromDate, QString::fromLatin1(c.fromDate));
        SetText(page, COXAxisRangePage::FromTime, QString::fromLatin1(c.fromTime));
        SetText(page, COXAxisRangePage::ToDate, QString::fromLatin1(c.toDate));
        SetText(page, COXAxisRangePage::ToTime, QString::fromLatin1(c.toTime));
        sink.Clear();
        ClickOk(sheet);
        if (c.message == 0) {
            EXPECT_TRUE(sink.Shown().empty());
            EXPECT_FALSE(sheet.isVisible());
            EXPECT_EQ(edited.GetRangeFirstTime(), c.from);
            EXPECT_EQ(edited.GetRangeLastTime(), c.to);
        } else {
            // A refusal shows exactly one box with the expected id and keeps the sheet open.
            EXPECT_EQ(sink.ShownIds(), std::vector<int>{c.message});
            EXPECT_TRUE(sheet.isVisible());
            sheet.reject();
        }
    }
    EXPECT_EQ(
        PresentationStrings().Load(SkippedTime),
        QStringLiteral("Please enter a time the clock shows\nThe clock skips this hour when daylight saving "
                       "time begins"));
}

// SetUp leaves number mode checked, so OK reads the numbers and writes 25 as the last; the
// unreadable From date is ignored, and the stored times stay those of measurements 11 and 20.
TEST_F(IntervalRangePageTest, AnUnreadableTimeOfTheUncheckedModeKeepsTheStoredTime) {
    RecordThreeSequences();
    CPresentationGraphSheet sheet(settings);
    Show(sheet);
    const COXAxisRangePage& page = sheet.IntervalPage();
    SetText(page, COXAxisRangePage::FromDate, QStringLiteral("junk"));
    SetText(page, COXAxisRangePage::LastNumber, QStringLiteral("25"));
    ClickOk(sheet);
    EXPECT_TRUE(sink.Shown().empty());
    EXPECT_EQ(settings.GetRangeLastNum(), 25);
    EXPECT_EQ(settings.GetRangeFirstTime(), TimeOf(11));
    EXPECT_EQ(settings.GetRangeLastTime(), TimeOf(20));
}

} // namespace

namespace {

// Page memory makes the graph sheet open on page 3, the events page, so the Interval page is never
// shown. The range set on the settings while the sheet is open still stands after OK, so the
// unopened page writes nothing.
TEST_F(IntervalRangePageTest, OkWithoutOpeningTheIntervalPageKeepsTheRangeTheWindowMovedTo) {
    RecordThreeSequences();
    GetSheetPageMemory().SetPage(SheetPageMemory::GraphSheet, 3);
    CPresentationGraphSheet sheet(settings);
    Show(sheet);
    ASSERT_EQ(sheet.ActivePage(), &sheet.EventsPage());
    settings.SetRangeFirstNum(16);
    settings.SetRangeLastNum(25);
    ClickOk(sheet);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(settings.GetRangeFirstNum(), 16);
    EXPECT_EQ(settings.GetRangeLastNum(), 25);
}

} // namespace
