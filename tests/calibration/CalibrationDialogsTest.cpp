/*
 * Drives the calibration dialogs through Qt, by typing into edits, clicking buttons and reading
 * labels, against a test monitor model and the calibration program's strings. CBankValuesDlg is
 * shown to check all its edits before writing any, to turn "n/a" into the no-value marker, to set
 * the one-point or two-point flag from the second span factor, and to notify once on success.
 * CCalculationResultDlg shows read-only checkboxes, CIntervalValuesDlg edits an average in place,
 * and ShowFilterMessage puts the filter letter into a string-table text. Refusals are observed as
 * recorded message boxes, with the dialog left open and its result 0.
 */
#include "BankValuesDlg.h"
#include "CalculationResultDlg.h"
#include "CalibrationResources.h"
#include "CalibrationSequenceSettings.h"
#include "CalibrationTaskFixture.h"
#include "FilterMessage.h"
#include "IntervalValuesDlg.h"
#include "MessageBoxSink.h"
#include "StandardCommands.h"
#include "StringTable.h"
#include "TextTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Records each text shown through the generic message sink and answers Ok, so nothing waits for a
// user.
class RecordingMessages : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        texts.push_back(request.text);
        return MessageAnswer::Ok;
    }
    std::vector<std::string> texts;
};

// The calculation's dialogs on a monitor model with filters A, B and D installed; the
// calibration program's texts; message boxes recorded.
class CalibrationDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lookup results are not checked; slots 0, 1 and 3 are meant to hold filters, and slot
        // 2 has no gas name.
        source.model.LookupFilter(0, "1312");
        source.model.LookupFilter(1, "0984");
        source.model.LookupFilter(3, "1053");
        values().banks[0].gasName.Assign("CO2");
        // Settings read the gas names from this source, which the result dialog's row labels show.
        settings.SetMonitor(&source);
    }

    CalibrationValues& values() { return source.model.GetCalibrationValues(); }

    // Selecting all first makes the typed keys replace the old text instead of being added to it.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    TestMonitorSource source;
    CalibrationSequenceSettings settings;
    // Declared before the dialogs are made, so their texts come from the calibration program's
    // table for the whole test.
    ScopedProgramStrings strings{CalibrationStrings()};
    RecordingMessageBoxSink boxes;
    // Declared after boxes so that the sink exists when it is installed; every message box in the
    // test goes to boxes.
    ScopedMessageBoxSink scopedBoxes{boxes};
};

TEST_F(CalibrationDialogsTest, BankValuesTakeNumbersOrNotAvailable) {
    FilterBank& a = values().banks[0];
    a.offsetFactor = 0.125f;
    a.spanFactor1 = 1.5f;
    a.spanFactor2 = 0.75f;
    a.twoPointSpan = 1;
    a.molecularWeight = 44.01f;
    values().banks[2].spanFactor2 = NoValue;
    values().water.spanFactor = NoValue;
    int changed = 0;
    // The callback counts how many times an accepted Ok reports a change.
    CBankValuesDlg dialog(values(), [&changed] { ++changed; });
    dialog.EnsureCreated();
    const auto edit = [&dialog](int id) { return dialog.Item<QLineEdit>(id); };
    // A factor is shown with seven decimals, and a factor equal to the no-value marker as "n/a";
    // index 5 of the span edits is W's span.
    EXPECT_EQ(edit(CBankValuesDlg::OffsetIds[0])->text(), QStringLiteral("0.1250000"));
    EXPECT_EQ(edit(CBankValuesDlg::Span1Ids[5])->text(), QStringLiteral("n/a"));
    EXPECT_EQ(edit(CBankValuesDlg::GasNameIds[0])->text(), QStringLiteral("CO2"));
    // A filter's cross edits stand for the other filters in ascending order.
    EXPECT_EQ(CBankValuesDlg::CrossId(0, 1), 1171);
    EXPECT_EQ(CBankValuesDlg::CrossId(2, 4), 1188);

    // Refused: an empty factor and a word; nothing is written.
    for (const char* text : {"", "none"}) {
        // setText without Type, since only the refusal matters here.
        edit(CBankValuesDlg::HumidityIds[1])->setText(QString::fromLatin1(text));
        dialog.Item<QPushButton>(DialogResult::Ok)->click();
        ASSERT_EQ(boxes.Shown().size(), 1u) << text;
        EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Please enter a number."));
        boxes.Clear();
        // A result of 0 means the dialog stays open after the refused Ok.
        EXPECT_EQ(dialog.result(), 0) << text;
    }
    // Neither refusal wrote anything or called the callback.
    EXPECT_EQ(changed, 0);
    // B's humidity edit must be made valid, or it would block the Ok below.
    Type(edit(CBankValuesDlg::HumidityIds[1]), QStringLiteral("0.5"));

    const struct {
        int id;
        const char* text;
    } typed[] = {
        {CBankValuesDlg::OffsetIds[0], "n/a"},     {CBankValuesDlg::Span2Ids[0], "n/a"},
        {CBankValuesDlg::Span2Ids[2], "1.5e-1"},   {CBankValuesDlg::Span1Ids[5], "2.5"},
        {CBankValuesDlg::CrossId(0, 2), "0.0625"}, {CBankValuesDlg::MolWeightIds[0], "28.01"},
        {CBankValuesDlg::GasNameIds[0], "CO"},
    };
    for (const auto& t : typed) {
        Type(edit(t.id), QString::fromLatin1(t.text));
    }
    // All edits are checked first; only then is every bank written, once.
    dialog.Item<QPushButton>(DialogResult::Ok)->click();
    EXPECT_EQ(dialog.result(), DialogResult::Ok);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(a.offsetFactor, NoValue);
    EXPECT_EQ(a.spanFactor2, NoValue);
    // Clearing the second span factor makes A a one-point bank, and giving C one makes it
    // two-point.
    EXPECT_EQ(a.twoPointSpan, 0) << "a one-point bank now";
    EXPECT_EQ(a.spanFactor1, 1.5f);
    EXPECT_EQ(a.crossFactors[2], 0.0625f);
    EXPECT_EQ(a.molecularWeight, 28.01f);
    EXPECT_EQ(a.gasName.Str(), "CO");
    // The value typed earlier into B's humidity edit is written together with the others.
    EXPECT_EQ(values().banks[1].humidityFactor, 0.5f);
    EXPECT_EQ(values().banks[2].spanFactor2, 0.15f);
    EXPECT_EQ(values().banks[2].twoPointSpan, 1);
    // Index 5 of the first-span edits is W's span factor.
    EXPECT_EQ(values().water.spanFactor, 2.5f);
}

// A molecular weight of 0 or below is refused with the range message; a bank without one (shown
// as the no-value marker) stays as it is.
TEST_F(CalibrationDialogsTest, BankValuesRefuseAMolecularWeightOfZeroOrBelow) {
    values().banks[0].molecularWeight = 44.01f;
    CBankValuesDlg dialog(values(), nullptr);
    dialog.EnsureCreated();
    auto* weight = dialog.Item<QLineEdit>(CBankValuesDlg::MolWeightIds[0]);
    // Each refusal leaves the dialog open and keeps the stored weight; the next text replaces the
    // refused one.
    for (const char* text : {"0", "-16.04"}) {
        Type(weight, QString::fromLatin1(text));
        dialog.Item<QPushButton>(DialogResult::Ok)->click();
        ASSERT_EQ(boxes.Shown().size(), 1u) << text;
        EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Please enter a number between 0.01 and 1000."))
            << text;
        boxes.Clear();
        EXPECT_EQ(dialog.result(), 0) << text;
        EXPECT_EQ(values().banks[0].molecularWeight, 44.01f) << text;
    }
    Type(weight, QStringLiteral("16.04"));
    dialog.Item<QPushButton>(DialogResult::Ok)->click();
    EXPECT_EQ(dialog.result(), DialogResult::Ok);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(values().banks[0].molecularWeight, 16.04f);
    // B's weight, not edited, stays at the no-value marker and does not block the Ok.
    EXPECT_EQ(values().banks[1].molecularWeight, NoValue);
}

// A factor that the program would read back as no value (the stored banks from 1e19 on, the rest
// of the program from 1e30 on) is refused with the range a factor may take, and nothing is
// written; a number within it is held as typed and shown so again.
TEST_F(CalibrationDialogsTest, BankValuesRefuseAFactorTheProgramWouldReadAsNoValue) {
    const struct {
        int id;
        const char* text;
        bool taken;
    } cases[] = {
        {CBankValuesDlg::OffsetIds[0], "5e35", false},   {CBankValuesDlg::Span1Ids[1], "1e20", false},
        {CBankValuesDlg::OffsetIds[0], "3.4e38", false}, {CBankValuesDlg::CrossId(2, 0), "-5e35", false},
        {CBankValuesDlg::OffsetIds[5], "1.5e18", false}, {CBankValuesDlg::OffsetIds[0], "1e18", true},
        {CBankValuesDlg::Span2Ids[1], "-1e18", true},    {CBankValuesDlg::Span1Ids[5], "2.5e17", true},
    };
    // Each case opens a new dialog on the current values, so accepted values carry over into later
    // cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A copy, to show that a refused case writes no bank at all.
        const CalibrationValues before = values();
        CBankValuesDlg dialog(values(), nullptr);
        dialog.EnsureCreated();
        auto* edit = dialog.Item<QLineEdit>(c.id);
        Type(edit, QString::fromLatin1(c.text));
        dialog.Item<QPushButton>(DialogResult::Ok)->click();
        if (!c.taken) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text,
                      QStringLiteral("Please enter a number between -1e+18 and 1e+18, or n/a for no value."));
            boxes.Clear();
            EXPECT_EQ(dialog.result(), 0);
            // The refused edit is left with all its text selected, so the next typing replaces it.
            EXPECT_EQ(edit->selectedText(), edit->text()) << "selected for the correction";
            EXPECT_EQ(values().banks[0].offsetFactor, before.banks[0].offsetFactor);
            EXPECT_EQ(values().banks[1].spanFactor1, before.banks[1].spanFactor1);
            EXPECT_EQ(values().banks[2].crossFactors[0], before.banks[2].crossFactors[0]);
            EXPECT_EQ(values().water.offsetFactor, before.water.offsetFactor);
            continue;
        }
        EXPECT_EQ(dialog.result(), DialogResult::Ok);
        EXPECT_TRUE(boxes.Shown().empty());
        CBankValuesDlg again(values(), nullptr);
        again.EnsureCreated();
        // The reopened dialog is compared as a float, since the shown text need not match what was
        // typed.
        EXPECT_EQ(again.Item<QLineEdit>(c.id)->text().toFloat(), std::stof(c.text));
    }
    EXPECT_EQ(values().banks[0].offsetFactor, 1e18f);
    EXPECT_EQ(values().banks[1].spanFactor2, -1e18f);
    EXPECT_EQ(values().water.spanFactor, 2.5e17f);
}

// Cancel writes nothing, even after a valid "n/a" was typed.
TEST_F(CalibrationDialogsTest, CancelLeavesTheBankValues) {
    values().banks[3].offsetFactor = 0.25f;
    CBankValuesDlg dialog(values(), nullptr);
    dialog.EnsureCreated();
    Type(dialog.Item<QLineEdit>(CBankValuesDlg::OffsetIds[3]), QStringLiteral("n/a"));
    dialog.Item<QPushButton>(DialogResult::Cancel)->click();
    EXPECT_EQ(values().banks[3].offsetFactor, 0.25f);
}

TEST_F(CalibrationDialogsTest, TheResultShowsWhatWasCalculatedAndCannotBeChanged) {
    CalculationResult result;
    result.zeroPoint = true;
    result.onePointSpan[1] = true;
    result.twoPointSpan[3] = true;
    result.crossRequested[3] = true;
    CCalculationResultDlg dialog(result, settings);
    dialog.EnsureCreated();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Calculation finished"));
    // A row reads letter and gas name; C, which has no gas name, shows "n/a".
    EXPECT_EQ(dialog.Item<QLabel>(CCalculationResultDlg::RowLabelIds[0])->text(), QStringLiteral("A: CO2"));
    EXPECT_EQ(dialog.Item<QLabel>(CCalculationResultDlg::RowLabelIds[2])->text(), QStringLiteral("C: n/a"));
    const auto checked = [&dialog](int id) { return dialog.Item<QCheckBox>(id)->isChecked(); };
    EXPECT_TRUE(checked(CCalculationResultDlg::ZeroPoint));
    EXPECT_FALSE(checked(CCalculationResultDlg::WaterSpan));
    EXPECT_FALSE(checked(CCalculationResultDlg::HumidityInterference));
    EXPECT_TRUE(checked(CCalculationResultDlg::SinglePointIds[1]));
    EXPECT_FALSE(checked(CCalculationResultDlg::SinglePointIds[3]));
    EXPECT_TRUE(checked(CCalculationResultDlg::TwoPointIds[3]));
    EXPECT_TRUE(checked(CCalculationResultDlg::CrossIds[3]));
    dialog.show();
    // A click on the checked box must not clear it, so the boxes only show the result.
    QTest::mouseClick(dialog.Item(CCalculationResultDlg::ZeroPoint), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(checked(CCalculationResultDlg::ZeroPoint));
    // The result dialog has no Cancel button.
    EXPECT_EQ(dialog.Item(DialogResult::Cancel), nullptr);
    dialog.Item<QPushButton>(DialogResult::Ok)->click();
    EXPECT_EQ(dialog.result(), DialogResult::Ok);
}

TEST_F(CalibrationDialogsTest, IntervalValuesAreShownAndTakenBackAsEdited) {
    IntervalAverage average;
    average.values = {0.5, 0.25, 0.125, 1.0, 2.0, 0.75, 293.15};
    const IntervalAverage before = average;
    {
        // The dialog edits the average it is given in place; the inner block ends the first dialog
        // before the second is made.
        CIntervalValuesDlg dialog(average, "Zero Point", 183.5);
        dialog.EnsureCreated();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zero Point"));
        EXPECT_EQ(dialog.Item<QLabel>(CIntervalValuesDlg::Concentration)->text(),
                  QStringLiteral("1.835000e+02"));
        EXPECT_EQ(dialog.Item<QLineEdit>(CIntervalValuesDlg::SignalIds[0])->text(),
                  QStringLiteral("5.000000e-01"));
        EXPECT_EQ(dialog.Item<QLineEdit>(CIntervalValuesDlg::Temperature)->text(),
                  QStringLiteral("2.931500e+02"));
        // The gain edit starts empty.
        EXPECT_TRUE(dialog.Item<QLineEdit>(CIntervalValuesDlg::SystemGain)->text().isEmpty());
        Type(dialog.Item<QLineEdit>(CIntervalValuesDlg::SignalIds[5]), QStringLiteral("0.875"));
        // One invalid field refuses the Ok and leaves the average unchanged, even the valid 0.875
        // typed into W.
        Type(dialog.Item<QLineEdit>(CIntervalValuesDlg::SignalIds[2]), QStringLiteral("x"));
        dialog.Item<QPushButton>(DialogResult::Ok)->click();
        EXPECT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(average.values, before.values) << "nothing written";
        dialog.Item<QPushButton>(DialogResult::Cancel)->click();
    }
    EXPECT_EQ(average.values, before.values);
    // The second dialog gets a concentration of 0; only the typed edits are checked.
    CIntervalValuesDlg dialog(average, "Zero Point", 0.0);
    dialog.EnsureCreated();
    Type(dialog.Item<QLineEdit>(CIntervalValuesDlg::SignalIds[5]), QStringLiteral("0.875"));
    Type(dialog.Item<QLineEdit>(CIntervalValuesDlg::SignalIds[1]), QStringLiteral("0.1"));
    dialog.Item<QPushButton>(DialogResult::Ok)->click();
    EXPECT_EQ(dialog.result(), DialogResult::Ok);
    EXPECT_EQ(average.values[5], 0.875);
    // Typed values pass through a float, so 0.1 comes back as double(0.1f), while untouched values
    // stay exact.
    EXPECT_EQ(average.values[1], double(0.1f)) << "read back as a float";
    EXPECT_EQ(average.values[0], 0.5);
}

// The %c in text 216 is replaced by the filter's letter, D for index 3.
TEST_F(CalibrationDialogsTest, AFilterMessageNamesTheFilter) {
    SetStringTable(std::make_shared<MapStringTable>(
        std::map<int, std::string>{{216, "Unable to calculate two-point span values for filter %c"}}));
    auto messages = std::make_shared<RecordingMessages>();
    SetMessageSink(messages);
    ShowFilterMessage(216, 3);
    // Both globals are reset so that later tests do not use this test's sink and table.
    SetMessageSink(nullptr);
    SetStringTable(nullptr);
    EXPECT_EQ(messages->texts,
              std::vector<std::string>{"Unable to calculate two-point span values for filter D"});
}

} // namespace
