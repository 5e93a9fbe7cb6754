#include "SequenceSheet.h"

#include "AlarmListBox.h"
#include "CurrentSequence.h"
#include "DataComboBox.h"
#include "HintRecorder.h"
#include "MessageBoxSink.h"
#include "OnlineStringsFile.h"
#include "QtTestApplication.h"
#include "SequenceFixture.h"
#include "SheetPageMemory.h"
#include "SitCombos.h"
#include "StandardCommands.h"
#include "SystemDatabase.h"
#include "TaskViews.h"
#include "Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <cmath>

namespace {

// The sheet on the current sequence of a task made from the prototype, with the fixture's monitor
// set-up: filter A with CO2 and CH4, B without an optical filter, C with a placeholder bank only.
class SequenceSheetTest : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        system().SetTaskOpen(true);
        sequence().LoadTaskSequence();
        GetSheetPageMemory().Clear();
        SetTaskDocument(&views);
    }
    void TearDown() override {
        SetTaskDocument(nullptr);
        sequence().CloseTaskSequence();
        system().SetTaskOpen(false);
        SequenceFixture::TearDown();
    }

    static SequenceSettings& sequence() { return GetCurrentSequence().Settings(); }
    // The sequence as stored.
    static SequenceSettings Stored() {
        SequenceSettings stored;
        stored.LoadTaskSequence();
        SequenceSettings copy(stored);
        stored.CloseTaskSequence();
        return copy;
    }

    void Show(COSequenceSheet& sheet) {
        sheet.EnsureCreated();
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    }
    static void Type(QWidget* edit, const QString& text) {
        edit->setFocus();
        static_cast<QLineEdit*>(edit)->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Space on a button or box that has the focus.
    static void Press(QWidget* button) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }
    static void Turn(COSequenceSheet& sheet, int page) {
        QTest::keyClick(QApplication::focusWidget(),
                        page > sheet.ActiveIndex() ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
    }
    std::vector<int> Boxes() {
        std::vector<int> ids = boxes.ShownIds();
        boxes.Clear();
        return ids;
    }

    ScopedProgramStrings strings{OnlineStringsFromSource()};
    RecordingMessageBoxSink boxes;
    ScopedMessageBoxSink scopedBoxes{boxes};
    HintRecorder views;
};

TEST_F(SequenceSheetTest, SamplingValuesAreCheckedBeforeAnyIsWritten) {
    const struct {
        int edit;
        const char* text;
        int message;
    } refused[] = {
        {CSamplingPage::TubeEdit, "1", 202},
        {CSamplingPage::TubeEdit, "2", 202},
        {CSamplingPage::IntervalEdit, "61", 156},
        {CSamplingPage::ChamberEdit, "1", 156},
        {CSamplingPage::AirPressureEdit, "49.99", 158},
        {CSamplingPage::TubeLengthEdit, "x", 157},
        {CSamplingPage::DisplayAverageEdit, "00:09", 226},
        {CSamplingPage::DisplayAverageEdit, "12:01", 226},
    };
    COSequenceSheet sheet(sequence(), false);
    Show(sheet);
    EXPECT_EQ(
        sheet.windowTitle(),
        QStringLiteral("Sequence Settings (%1)").arg(QString::fromStdString(sequence().GetSequenceName())));
    PropertyPage* page = sheet.Page(0);
    // The display average's time counts while the display averages.
    QTest::mouseClick(page->Item(CSamplingPage::DisplayAverageCheck), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(page->Item<QCheckBox>(CSamplingPage::DisplayAverageCheck)->isChecked());
    for (const auto& entry : refused) {
        auto* edit = page->Item<QLineEdit>(entry.edit);
        const QString before = edit->text();
        Type(page->Item(CSamplingPage::TubeEdit), QStringLiteral("30"));
        if (entry.edit == CSamplingPage::DisplayAverageEdit) {
            edit->setFocus(); // a field edit takes digits only where the caret stands
            edit->setText(QString::fromLatin1(entry.text));
        } else {
            Type(edit, QString::fromLatin1(entry.text));
        }
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(Boxes(), std::vector<int>{entry.message}) << entry.edit << " " << entry.text;
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_TRUE(edit->hasFocus()) << entry.edit;
        EXPECT_EQ(sheet.EditedSettings().GetTubeTime(), sequence().GetTubeTime()) << "nothing written";
        edit->setText(before);
    }
    // Accepted: 0 and 3 for the tube flushing.
    Type(page->Item(CSamplingPage::TubeEdit), QStringLiteral("0"));
    Type(page->Item(CSamplingPage::IntervalEdit), QStringLiteral("15"));
    Type(page->Item(CSamplingPage::AirPressureEdit), QStringLiteral("98.5"));
    QTest::mouseClick(page->Item(CSamplingPage::FixedFlushRadio), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::keyClick(page->Item(CSamplingPage::AirPressureEdit), Qt::Key_Return);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    const SequenceSettings stored = Stored();
    EXPECT_EQ(stored.GetTubeTime(), 0);
    EXPECT_EQ(stored.GetSampleInterval(), 15);
    EXPECT_FLOAT_EQ(stored.GetSequenceAirPressure(), 98.5f);
    EXPECT_TRUE(stored.IsFixedTimeFlushing());
    EXPECT_EQ(views.hints, std::vector<int>{HintSequenceSaved});
}

TEST_F(SequenceSheetTest, CancelLeavesTheSettingsAsTheyWereAlsoForPagesAlreadyLeft) {
    const SequenceSettings before(sequence());
    {
        COSequenceSheet sheet(sequence(), false);
        Show(sheet);
        Type(sheet.Page(0)->Item(CSamplingPage::ChamberEdit), QStringLiteral("40"));
        Turn(sheet, 1);
        ASSERT_EQ(sheet.ActiveIndex(), 1);
        EXPECT_EQ(sheet.EditedSettings().GetChamberTime(), 40) << "the left page wrote its copy";
        QTest::mouseClick(sheet.Page(1)->Item(CGasPage::CheckIds[5]), Qt::LeftButton, {}, QPoint(8, 8));
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_EQ(sheet.result(), DialogResult::Cancel);
    }
    EXPECT_EQ(sequence().GetChamberTime(), before.GetChamberTime());
    EXPECT_EQ(sequence().IsFilterActive(5), before.IsFilterActive(5));
    EXPECT_EQ(Stored().GetChamberTime(), before.GetChamberTime());
    EXPECT_TRUE(views.hints.empty());

    // The sheet opens again on the page it was closed on, until a task is opened or closed.
    {
        COSequenceSheet sheet(sequence(), false);
        Show(sheet);
        EXPECT_EQ(sheet.ActiveIndex(), 1);
        sheet.reject();
    }
    GetNotificationHub().Attach(&GetSheetPageMemory());
    GetNotificationHub().Post(NotifyTaskChanged);
    GetNotificationHub().Detach(&GetSheetPageMemory());
    COSequenceSheet sheet(sequence(), false);
    Show(sheet);
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    sheet.reject();
}

TEST_F(SequenceSheetTest, GasPageOffersTheUsedBanksOfInstalledFiltersAndStoresTheChoice) {
    sequence().SetMeasTimeIndex(2, 4);
    COSequenceSheet sheet(sequence(), false, nullptr, 1);
    Show(sheet);
    PropertyPage* page = sheet.Page(1);
    ASSERT_EQ(sheet.ActiveIndex(), 1);
    auto* comboA = page->Item<QComboBox>(CGasPage::GasComboIds[0]);
    ASSERT_EQ(comboA->count(), 2);
    EXPECT_EQ(comboA->itemText(0), QStringLiteral("CO2"));
    EXPECT_EQ(comboA->itemText(1), QStringLiteral("CH4"));
    EXPECT_TRUE(comboA->isVisible());
    // B has no optical filter: neither check box nor gas; C offers no placeholder bank.
    EXPECT_FALSE(page->Item(CGasPage::CheckIds[1])->isVisible());
    EXPECT_FALSE(page->Item(CGasPage::NameIds[1])->isVisible());
    EXPECT_FALSE(page->Item(CGasPage::GasComboIds[1])->isVisible());
    EXPECT_FALSE(page->Item(CGasPage::SitComboIds[1])->isEnabled());
    EXPECT_EQ(page->Item<QComboBox>(CGasPage::GasComboIds[2])->count(), 0);
    EXPECT_TRUE(page->Item(CGasPage::CheckIds[5])->isVisible());

    // Outside "Advanced" the per-filter times are hidden but kept.
    auto* mode = page->Item<QComboBox>(CGasPage::ModeCombo);
    EXPECT_FALSE(page->Item(CGasPage::SitComboIds[0])->isVisible());
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_End);
    EXPECT_EQ(mode->currentIndex(), SitCombos::AdvancedMode);
    EXPECT_TRUE(page->Item(CGasPage::SitComboIds[0])->isVisible());
    EXPECT_FALSE(page->Item(CGasPage::SitComboIds[1])->isVisible());
    QTest::keyClick(mode, Qt::Key_Home);
    EXPECT_FALSE(page->Item(CGasPage::SitComboIds[0])->isVisible());

    comboA->setFocus();
    QTest::keyClick(comboA, Qt::Key_End); // CH4, bank 1
    QTest::mouseClick(page->Item(CGasPage::CheckIds[0]), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::keyClick(comboA, Qt::Key_Return);
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    const SequenceSettings stored = Stored();
    EXPECT_EQ(stored.GetActiveBank(0), 1);
    EXPECT_TRUE(stored.IsFilterActive(0));
    EXPECT_EQ(stored.GetMeasTimeMode(), 0);
    EXPECT_EQ(stored.GetMeasTimeIndex(2), 4);

    // A locked filter shows its gas as text.
    sequence().LockFilter(0, true);
    COSequenceSheet locked(sequence(), false, nullptr, 1);
    Show(locked);
    EXPECT_FALSE(locked.Page(1)->Item(CGasPage::GasComboIds[0])->isVisible());
    EXPECT_EQ(locked.Page(1)->Item<QLabel>(CGasPage::NameIds[0])->text(), QStringLiteral("CH4"));
    EXPECT_TRUE(locked.Page(1)->Item(CGasPage::NameIds[0])->isVisible());
    locked.reject();
}

// Filter C offers no bank (its only bank is a placeholder): its bank is kept as it is, and while
// it is measured without a bank the sheet does not close.
TEST_F(SequenceSheetTest, GasPageKeepsABankItCannotOfferAndRefusesAMeasuredFilterWithoutOne) {
    sequence().SetFilterActive(2, false);
    sequence().SetActiveBank(2, 3);
    {
        COSequenceSheet sheet(sequence(), false, nullptr, 1);
        Show(sheet);
        QTest::keyClick(&sheet, Qt::Key_Return);
        EXPECT_EQ(sheet.result(), DialogResult::Ok);
    }
    EXPECT_EQ(Stored().GetActiveBank(2), 3);

    sequence().SetFilterActive(2, true);
    sequence().SetActiveBank(2, SequenceSettings::NoBank);
    COSequenceSheet sheet(sequence(), false, nullptr, 1);
    Show(sheet);
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(Boxes(), std::vector<int>{139});
    EXPECT_TRUE(sheet.isVisible());
    Press(sheet.Page(1)->Item(CGasPage::CheckIds[2]));
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    EXPECT_FALSE(Stored().IsFilterActive(2));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SequenceSheetTest, AReadOnlySheetChangesNothingAndHasNoDefaultButton) {
    const SequenceSettings before(sequence());
    COSequenceSheet sheet(sequence(), true);
    Show(sheet);
    EXPECT_FALSE(sheet.ApplyButton()->isVisible());
    EXPECT_FALSE(sheet.Page(0)->Item(CSamplingPage::IntervalEdit)->isEnabled());
    EXPECT_FALSE(sheet.Page(0)->Item(CSamplingPage::AirPressureEdit)->isEnabled());
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    EXPECT_EQ(views.hints, std::vector<int>{HintSequenceSaved});
    EXPECT_EQ(sequence().Row().airPressure, before.Row().airPressure);
}

// From a task's second sequence on its measured filters are locked: the sheets show the gas the
// task keeps, whatever the monitor's bank now holds, and take alarm limits in mg/m³ with its
// molecular weight.
TEST_F(SequenceSheetTest, ASecondSequencesSheetsShowTheTasksGasesAndTakeLimitsInMgPerCubicMetre) {
    sequence().SetFilterActive(0, true);
    sequence().SetActiveBank(0, 0);
    sequence().LockFilter(0, true);
    sequence().SaveSequence();
    sequence().AppendSequence();
    setup.channels[0].banks[0].gasName.Assign("N2O");
    setup.channels[0].banks[0].molecularWeight = 44.013f;
    system().SetGasConcUnit(GasUnit::MilligramPerM3);

    COSequenceSheet sheet(sequence(), false, nullptr, 2);
    Show(sheet);
    PropertyPage* alarms = sheet.Page(2);
    auto* gas = static_cast<CDataComboBox*>(alarms->Item(CAlarmsPage::GasCombo));
    EXPECT_EQ(gas->itemText(0), QStringLiteral("CO2"));
    EXPECT_EQ(alarms->Item<QLabel>(CAlarmsPage::UnitText)->text(), QStringLiteral("mg/m³"));
    Type(alarms->Item(CAlarmsPage::LimitEdit), QStringLiteral("100"));
    Press(alarms->Item(CAlarmsPage::AddButton));
    EXPECT_TRUE(Boxes().empty());
    auto* list = static_cast<CAlarmListBox*>(alarms->Item(CAlarmsPage::AlarmList));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->Alarms()[0].GetAlarmFilter(), 0);
    EXPECT_NEAR(list->Alarms()[0].GetAlarmLimit(), 100.0f, 0.01f);
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.Page(1)->Item<QLabel>(CGasPage::NameIds[0])->text(), QStringLiteral("CO2"));
    sheet.reject();

    for (const bool readOnly : {false, true}) {
        COSequenceSheet viewed(sequence(), readOnly, nullptr, 1);
        Show(viewed);
        EXPECT_EQ(viewed.Page(1)->Item<QLabel>(CGasPage::NameIds[0])->text(), QStringLiteral("CO2"))
            << readOnly;
        viewed.reject();
    }
}

// A read-only sheet takes nothing back: a stored value its edits would refuse (the offline
// program stores sampling intervals up to 255) neither keeps it on its page nor keeps OK from
// closing it.
TEST_F(SequenceSheetTest, AReadOnlySheetChecksNoValues) {
    sequence().SetSampleInterval(120);
    COSequenceSheet sheet(sequence(), true);
    Show(sheet);
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.SetActivePage(0));
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    EXPECT_FALSE(sheet.isVisible());
}

// "Default..." is enabled from the start, also when the sheet opens again on the Alarms page.
TEST_F(SequenceSheetTest, DefaultIsEnabledWhenTheSheetOpensOnTheAlarmsPage) {
    {
        COSequenceSheet sheet(sequence(), false);
        Show(sheet);
        EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
        ASSERT_TRUE(sheet.SetActivePage(2));
        QTest::keyClick(&sheet, Qt::Key_Escape);
    }
    COSequenceSheet again(sequence(), false);
    Show(again);
    ASSERT_EQ(again.ActiveIndex(), 2);
    EXPECT_TRUE(again.ApplyButton()->isVisible());
    EXPECT_TRUE(again.ApplyButton()->isEnabled());
    again.reject();
}

TEST_F(SequenceSheetTest, DefaultLoadsThePrototypeIntoTheCopyOnly) {
    sequence().SetChamberTime(40);
    COSequenceSheet sheet(sequence(), false);
    Show(sheet);
    auto* chamber = sheet.Page(0)->Item<QLineEdit>(CSamplingPage::ChamberEdit);
    EXPECT_EQ(chamber->text(), QStringLiteral("40"));
    ASSERT_TRUE(sheet.ApplyButton()->isVisible());
    EXPECT_EQ(sheet.ApplyButton()->text(), QStringLiteral("&Default..."));
    AnswerNextModal(
        [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); }); // "Load default values"
    QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(chamber->text(), QStringLiteral("2")) << "the prototype's chamber flushing time";
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(sequence().GetChamberTime(), 40);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SequenceSheetTest, AlarmsPageEditsTheListAndOkStoresIt) {
    COSequenceSheet sheet(sequence(), false, nullptr, 2);
    Show(sheet);
    ASSERT_EQ(sheet.ActiveIndex(), 2);
    PropertyPage* page = sheet.Page(2);
    auto* list = static_cast<CAlarmListBox*>(page->Item(CAlarmsPage::AlarmList));
    auto* gas = static_cast<CDataComboBox*>(page->Item(CAlarmsPage::GasCombo));
    auto* unit = page->Item<QLabel>(CAlarmsPage::UnitText);
    ASSERT_EQ(list->count(), 0);
    const QString gasUnit = QString::fromStdString(GetSystemDatabase().GetGasConcUnitName());
    EXPECT_EQ(unit->text(), gasUnit);

    // Above the range: refused, nothing added.
    Type(page->Item(CAlarmsPage::LimitEdit), QStringLiteral("2000000"));
    Press(page->Item(CAlarmsPage::AddButton));
    EXPECT_EQ(Boxes(), std::vector<int>{158});
    EXPECT_EQ(list->count(), 0);

    Type(page->Item(CAlarmsPage::LimitEdit), QStringLiteral("12.5"));
    Type(page->Item(CAlarmsPage::MinutesEdit), QStringLiteral("7"));
    Press(page->Item(CAlarmsPage::RollingRadio));
    Press(page->Item(CAlarmsPage::AddButton));
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->Alarms()[0].IsRollingAverage());
    EXPECT_EQ(list->Alarms()[0].GetAlarmRollingMinutes(), 7);
    EXPECT_NEAR(list->Alarms()[0].GetAlarmLimit(), 12.5f, 0.001f);

    // W: the humidity unit; the change goes into the selected alarm at once.
    gas->setFocus();
    QTest::keyClick(gas, Qt::Key_End);
    EXPECT_EQ(gas->GetSelData(), 5);
    EXPECT_EQ(unit->text(), QString::fromStdString(GetSystemDatabase().GetHumidityUnitName()));
    EXPECT_EQ(list->Alarms()[0].GetAlarmFilter(), 5);
    // "Instantaneous" clears the flag and keeps the minutes.
    Press(page->Item(CAlarmsPage::InstantaneousRadio));
    EXPECT_FALSE(list->Alarms()[0].IsRollingAverage());
    EXPECT_EQ(list->Alarms()[0].GetAlarmRollingMinutes(), 7);
    // "Insert Before" puts a copy on top; "Remove" takes the selected one away.
    Press(page->Item(CAlarmsPage::InsertButton));
    Press(page->Item(CAlarmsPage::BeepCheck));
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->Alarms()[0].IsMonitorBeepAction());
    EXPECT_FALSE(list->Alarms()[1].IsMonitorBeepAction());
    list->setCurrentRow(1);
    Press(page->Item(CAlarmsPage::RemoveButton));
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(sequence().Alarms().empty()) << "the sheet works on a copy";

    list->setFocus(); // the focused button would take the Return
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    for (const SequenceSettings& settings : {sequence(), Stored()}) {
        ASSERT_EQ(settings.Alarms().size(), 1u);
        EXPECT_EQ(settings.Alarms()[0].GetAlarmFilter(), 5);
        EXPECT_TRUE(settings.Alarms()[0].IsMonitorBeepAction());
        EXPECT_FALSE(settings.Alarms()[0].IsRollingAverage());
    }

    // Opening the page again shows the first alarm; Cancel keeps what was stored.
    COSequenceSheet again(sequence(), false, nullptr, 2);
    Show(again);
    PropertyPage* shown = again.Page(2);
    EXPECT_EQ(static_cast<CAlarmListBox*>(shown->Item(CAlarmsPage::AlarmList))->currentRow(), 0);
    EXPECT_EQ(static_cast<CDataComboBox*>(shown->Item(CAlarmsPage::GasCombo))->GetSelData(), 5);
    Press(shown->Item(CAlarmsPage::RemoveButton));
    EXPECT_EQ(static_cast<CAlarmListBox*>(shown->Item(CAlarmsPage::AlarmList))->count(), 0);
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(sequence().Alarms().size(), 1u);
    EXPECT_EQ(Stored().Alarms().size(), 1u);
}

// The controls edit the selected alarm. "Add New" appends a copy of what they show and selects it,
// so the next change goes into the new alarm; "Insert Before" selects the inserted copy; "Remove"
// selects the alarm before the removed one (none when the first went) and shows it, so a change
// then goes into that alarm as it is.
TEST_F(SequenceSheetTest, AlarmsPageSelectsTheAddedInsertedOrPreviousAlarm) {
    COSequenceSheet sheet(sequence(), false, nullptr, 2);
    Show(sheet);
    PropertyPage* page = sheet.Page(2);
    auto* list = static_cast<CAlarmListBox*>(page->Item(CAlarmsPage::AlarmList));
    auto* limit = page->Item<QLineEdit>(CAlarmsPage::LimitEdit);
    const auto limits = [list] {
        std::vector<float> values;
        for (const AlarmDefinition& alarm : list->Alarms()) {
            values.push_back(std::round(alarm.GetAlarmLimit()));
        }
        return values;
    };
    // Typing a limit and leaving the edit writes it into the selected alarm.
    const auto enterLimit = [&](const char* text) {
        Type(limit, QString::fromLatin1(text));
        list->setFocus();
    };

    enterLimit("10");
    Press(page->Item(CAlarmsPage::AddButton));
    EXPECT_EQ(list->currentRow(), 0);
    enterLimit("20");
    EXPECT_EQ(limits(), std::vector<float>{20}) << "the fields edit the selected alarm";
    Press(page->Item(CAlarmsPage::MinimumRadio));
    Press(page->Item(CAlarmsPage::AddButton));
    EXPECT_EQ(list->currentRow(), 1) << "the added copy";
    enterLimit("30");
    Press(page->Item(CAlarmsPage::MaximumRadio));
    EXPECT_EQ(limits(), (std::vector<float>{20, 30}));
    EXPECT_TRUE(list->Alarms()[0].IsMinimumLimit());
    EXPECT_FALSE(list->Alarms()[1].IsMinimumLimit());

    Press(page->Item(CAlarmsPage::InsertButton));
    EXPECT_EQ(list->currentRow(), 1) << "the inserted copy";
    enterLimit("25");
    EXPECT_EQ(limits(), (std::vector<float>{20, 25, 30}));

    // Removing the second selects the first and shows it: a change keeps its other settings.
    list->setCurrentRow(1);
    Press(page->Item(CAlarmsPage::RemoveButton));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(limit->text(), QStringLiteral("20.00"));
    EXPECT_TRUE(page->Item<QRadioButton>(CAlarmsPage::MinimumRadio)->isChecked());
    enterLimit("15");
    ASSERT_EQ(limits(), (std::vector<float>{15, 30}));
    EXPECT_TRUE(list->Alarms()[0].IsMinimumLimit());

    // Removing the first leaves none selected; a change then goes into no alarm.
    list->setCurrentRow(0);
    Press(page->Item(CAlarmsPage::RemoveButton));
    EXPECT_EQ(list->currentRow(), -1);
    enterLimit("40");
    EXPECT_EQ(limits(), std::vector<float>{30});
    EXPECT_TRUE(Boxes().empty());
    sheet.reject();
}

TEST_F(SequenceSheetTest, AReadOnlyAlarmsPageIsDisabled) {
    COSequenceSheet sheet(sequence(), true, nullptr, 2);
    Show(sheet);
    ASSERT_EQ(sheet.ActiveIndex(), 2);
    for (int id :
         {CAlarmsPage::AlarmList, CAlarmsPage::AddButton, CAlarmsPage::LimitEdit, CAlarmsPage::GasCombo}) {
        EXPECT_FALSE(sheet.Page(2)->Item(id)->isEnabled()) << id;
    }
    sheet.reject();
}

} // namespace
