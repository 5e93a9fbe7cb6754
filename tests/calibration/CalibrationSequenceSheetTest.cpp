/*
 * Tests that drive the calibration sequence property sheet through its widgets and then check what
 * it wrote. Each test picks calibration types and options, types values, and presses OK, Escape,
 * Apply or Reload. It then checks the sequence copy, the stored task row, the monitor's working
 * calibration values, and the messages and view hints the sheet raised. Every sheet is built from
 * Links(), which ties it to the fixture's monitor, sequence and filter reader. Show must run
 * before any page is touched, so the pages exist and clicks reach an active window. Pages are
 * reached by index: 0 calibration, 1 gas, 2 sampling.
 */
#include "CalibrationSequenceSheet.h"

#include "BankRecordsets.h"
#include "CalibrationDefaultSettingsDlg.h"
#include "CalibrationSheetFixture.h"
#include "DataComboBox.h"
#include "MonitorLinks.h"
#include "QtTestApplication.h"
#include "StandardCommands.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

class CalibrationSequenceSheetTest : public CalibrationSheetFixture {
protected:
    // Bundles the monitor, the sequence being edited, the filter reader and the idle flag. Passing
    // false builds the sheet for a monitor that is measuring, where the settings are locked.
    CalibrationSheetLinks Links(bool idle = true) {
        return CalibrationSheetLinks{*gasMonitor, sequence, connection.get(), idle};
    }

    // EnsureCreated comes first so every page and control exists before the window is shown. The
    // wait fails the test if the sheet never becomes active, since clicks and key presses would go
    // nowhere.
    void Show(CCalibrationSequenceSheet& sheet) {
        sheet.EnsureCreated();
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    }

    // Button id 1 is the sheet's OK button, the same id the defaults dialog uses further down.
    static void Ok(CCalibrationSequenceSheet& sheet) { sheet.Item<QPushButton>(1)->click(); }

    // isVisibleTo(page) asks whether the page itself hides the control. The answer therefore does
    // not depend on whether that page is the tab currently on top.
    static bool Shown(PropertyPage* page, int id) { return page->Item(id)->isVisibleTo(page); }

    // The filter information read again from the monitor, as "Reload Filter Info" does.
    class Reader final : public MonitorFilterInfo {
    public:
        explicit Reader(GasMonitor& monitor) : monitor_(monitor) {}
        bool HasMonitorIdentity() const override { return true; }
        // Each read starts from a new TransactionRetrievals, so no earlier read is carried into
        // the next one.
        bool RetrieveFilterInfo() override {
            TransactionRetrievals fresh;
            return ::RetrieveFilterInfo(monitor_, fresh);
        }
        // Returns the monitor's setup as it is now, so the sheet sees whatever the last read left
        // there.
        MonitorSetup GetSetup() const override { return monitor_.GetSetup(); }

    private:
        GasMonitor& monitor_;
    };

    void SetUp() override {
        CalibrationSheetFixture::SetUp();
        // Built after the base SetUp because the reader keeps a reference to gasMonitor, which
        // that SetUp provides.
        connection = std::make_unique<Reader>(*gasMonitor);
    }

    std::unique_ptr<Reader> connection;
};

TEST_F(CalibrationSequenceSheetTest, TheCalibrationTypeSetsTheModeAndShowsItsControls) {
    using P = CCalibrationPage;
    // Each row sets the type radio, the water-span, interference and two-point boxes, and the low
    // or high measurement radio. It then gives the expected mode and bits 0 and 1 of calcSpan. For
    // example, humidity with interference only gives HumidityInterference with bit 1, and water
    // span alone gives HumiditySpan with bit 0. It also gives the high-concentration flag and the
    // controls that must be shown or hidden.
    const struct {
        int type;
        bool waterSpan, interference, twoPoint, low;
        int mode;
        bool bit0, bit1, highConc;
        std::vector<int> shown, hidden;
    } cases[] = {
        {P::ZeroPointRadio,
         false,
         false,
         false,
         true,
         CaliMode::ZeroPoint,
         false,
         false,
         false,
         {},
         {P::ParametersGroup}},
        {P::HumidityRadio,
         false,
         true,
         false,
         true,
         CaliMode::HumidityInterference,
         false,
         true,
         false,
         {P::WaterSpanCheck, P::HumidityInterferenceCheck},
         {P::WaterEdit, P::FilterCombo, P::HighEdit}},
        {P::HumidityRadio,
         true,
         false,
         false,
         true,
         CaliMode::HumiditySpan,
         true,
         false,
         false,
         {P::WaterEdit, P::WaterUnitText},
         {P::FilterCombo}},
        {P::GasSpanRadio,
         false,
         false,
         false,
         true,
         CaliMode::OnePointSpan,
         false,
         false,
         false,
         {P::FilterCombo, P::ConcentrationLabel, P::HighEdit, P::CrossCheck},
         {P::LowEdit, P::MeasureLowRadio}},
        {P::GasSpanRadio,
         false,
         false,
         true,
         true,
         CaliMode::TwoPointSpan,
         false,
         false,
         false,
         {P::LowEdit, P::MeasureLowRadio, P::MeasureHighRadio},
         {P::HighEdit, P::CrossCheck, P::ConcentrationLabel}},
        {P::GasSpanRadio,
         false,
         false,
         true,
         false,
         CaliMode::TwoPointSpan,
         false,
         false,
         true,
         {P::HighEdit, P::CrossCheck},
         {P::LowEdit, P::ConcentrationLabel}},
    };
    for (const auto& c : cases) {
        // Cleared for each case so the check at the end sees only the hint raised by this case's
        // OK.
        views.hints.clear();
        CCalibrationSequenceSheet sheet(sequence, false, Links());
        Show(sheet);
        PropertyPage* page = sheet.Page(0);
        page->Item<QRadioButton>(c.type)->click();
        // Clicks only when the state differs, so the box goes through the same clicked handler a
        // user triggers. A box that already matches is left alone.
        const auto set = [&](int id, bool on) {
            if (page->Item<QAbstractButton>(id)->isChecked() != on) {
                page->Item<QAbstractButton>(id)->click();
            }
        };
        set(P::WaterSpanCheck, c.waterSpan);
        set(P::HumidityInterferenceCheck, c.interference);
        set(P::TwoPointCheck, c.twoPoint);
        // Set after the check boxes, because two-point with the high radio is what turns on
        // caliHighConc.
        page->Item<QRadioButton>(c.low ? P::MeasureLowRadio : P::MeasureHighRadio)->click();
        if (c.waterSpan) {
            // Typed only for a water-vapour span, since that mode refuses a water concentration of
            // 0.
            Type(page->Item(P::WaterEdit), QStringLiteral("100")); // a span needs water
        }
        // The combo lists the four gas filters A to D. Selecting data 2 must become spanFilter 2
        // in every mode, including modes that hide the combo.
        auto* filters = dynamic_cast<CDataComboBox*>(page->Item(P::FilterCombo));
        ASSERT_EQ(filters->count(), 4) << "the installed gas filters A to D";
        EXPECT_EQ(filters->itemText(2), QStringLiteral("C: N2O"));
        filters->SelectData(2);
        for (int id : c.shown) {
            EXPECT_TRUE(Shown(page, id)) << c.mode << " " << id;
        }
        for (int id : c.hidden) {
            EXPECT_FALSE(Shown(page, id)) << c.mode << " " << id;
        }
        Ok(sheet);
        ASSERT_EQ(sheet.result(), DialogResult::Ok) << c.mode;
        EXPECT_TRUE(sink->shown.empty()) << c.mode << (sink->shown.empty() ? "" : sink->shown[0].text);
        // Both the sheet's in-memory sequence and the row read back from the task are checked, so
        // OK must both copy the edits back and save them.
        for (const CalibrationSequenceRow& row : {sequence.Row(), Stored()}) {
            EXPECT_EQ(row.caliMode, c.mode);
            EXPECT_EQ((row.calcSpan & 1) != 0, c.bit0) << c.mode;
            EXPECT_EQ((row.calcSpan & 2) != 0, c.bit1) << c.mode;
            EXPECT_EQ(row.caliHighConc != 0, c.highConc) << c.mode;
            EXPECT_EQ(row.caliTwoPoint != 0, c.twoPoint) << c.mode;
            EXPECT_EQ(row.spanFilter, 2);
        }
        // Exactly one HintEventsChanged per accepted sheet, not one per changed field.
        EXPECT_EQ(views.hints, std::vector<int>{HintEventsChanged});
    }
}

TEST_F(CalibrationSequenceSheetTest, BadValuesKeepTheSheetOpenOnTheirPage) {
    CCalibrationSequenceSheet sheet(sequence, false, Links());
    Show(sheet);
    PropertyPage* page = sheet.Page(0);
    // Humidity calibration with neither kind ticked.
    page->Item<QRadioButton>(CCalibrationPage::HumidityRadio)->click();
    for (int id : {CCalibrationPage::WaterSpanCheck, CCalibrationPage::HumidityInterferenceCheck}) {
        page->Item<QCheckBox>(id)->setChecked(false);
    }
    Ok(sheet);
    // Message 194 comes from the sheet's own check on OK. The sheet stays open on page 0, where
    // the offending controls are.
    EXPECT_EQ(sink->Ids(), std::vector<int>{194});
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    page->Item<QRadioButton>(CCalibrationPage::ZeroPointRadio)->click();
    // An air pressure of 49 is refused with box 158, while 99.5 below is accepted and stored.
    Type(page->Item(CCalibrationPage::AirPressureEdit), QStringLiteral("49"));
    Ok(sheet);
    EXPECT_EQ(Boxes(), std::vector<int>{158});
    Type(page->Item(CCalibrationPage::AirPressureEdit), QStringLiteral("99.5"));

    // On the sampling page, tube times 1, 2 and 121 each give box 213 and keep the sheet open,
    // while 0 is accepted.
    ASSERT_TRUE(sheet.SetActivePage(2));
    PropertyPage* sampling = sheet.Page(2);
    for (const char* refused : {"1", "2", "121"}) {
        Type(sampling->Item(FlushingGroup::TubeEdit), QString::fromLatin1(refused));
        Ok(sheet);
        EXPECT_EQ(Boxes(), std::vector<int>{213}) << refused;
        EXPECT_TRUE(sheet.isVisible());
    }
    Type(sampling->Item(FlushingGroup::TubeEdit), QStringLiteral("0"));
    Type(sampling->Item(FlushingGroup::ChamberEdit), QStringLiteral("45"));
    // The fixed flush mode is stored as flushMode 1, and its length unit label reads "m".
    sampling->Item<QRadioButton>(FlushingGroup::FixedRadio)->click();
    EXPECT_EQ(sampling->Item<QLabel>(FlushingGroup::LengthUnitText)->text(), QStringLiteral("m"));
    Ok(sheet);
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    const CalibrationSequenceRow stored = Stored();
    EXPECT_EQ(stored.tubeTime, 0);
    EXPECT_EQ(stored.chamberTime, 45);
    EXPECT_EQ(stored.flushMode, 1);
    EXPECT_FLOAT_EQ(stored.airPressure, 99.5f);
}

// A water-vapour span without water and a molecular weight of 0 or below would make the
// calculation divide by zero or turn the span concentrations negative: each is refused with the
// page's range message. A water concentration of 0 that no span uses stays accepted.
TEST_F(CalibrationSequenceSheetTest, NoWaterForASpanAndNoPositiveMolecularWeightAreRefused) {
    CCalibrationSequenceSheet sheet(sequence, false, Links());
    Show(sheet);
    PropertyPage* page = sheet.Page(0);
    const auto check = [](PropertyPage* on, int id, bool checked) {
        if (on->Item<QCheckBox>(id)->isChecked() != checked) {
            on->Item<QCheckBox>(id)->click();
        }
    };
    page->Item<QRadioButton>(CCalibrationPage::HumidityRadio)->click();
    check(page, CCalibrationPage::HumidityInterferenceCheck, true);
    check(page, CCalibrationPage::WaterSpanCheck, true);
    Type(page->Item(CCalibrationPage::WaterEdit), QStringLiteral("0"));
    Ok(sheet);
    // A water span of 0 is refused with the range message that starts at 0.01. Only the start of
    // the text is fixed.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(
        boxes.Shown()[0].text.startsWith(QStringLiteral("Please enter a valid float between 0.01 and ")))
        << boxes.Shown()[0].text.toStdString();
    Boxes();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    Type(page->Item(CCalibrationPage::WaterEdit), QStringLiteral("0.01"));

    // The molecular weight check runs on OK but is reported on the gas page. The sheet stays on
    // index 1 for 0, a negative value and 1000.5 alike.
    ASSERT_TRUE(sheet.SetActivePage(1));
    QApplication::processEvents();
    PropertyPage* gas = sheet.Page(1);
    for (const char* refused : {"0", "-44.01", "1000.5"}) {
        Type(gas->Item(COGasPage::MolWeightIds[0]), QString::fromLatin1(refused));
        Ok(sheet);
        ASSERT_EQ(boxes.Shown().size(), 1u) << refused;
        EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Please enter a number between 0.01 and 1000."))
            << refused;
        Boxes();
        EXPECT_TRUE(sheet.isVisible()) << refused;
        EXPECT_EQ(sheet.ActiveIndex(), 1) << refused;
    }
    Type(gas->Item(COGasPage::MolWeightIds[0]), QStringLiteral("28.01"));
    Ok(sheet);
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    EXPECT_TRUE(Boxes().empty());
    // The accepted weight goes into the monitor's working values for bank 0. The 0.01 water span
    // gives a positive stored humiSpan.
    EXPECT_FLOAT_EQ(gasMonitor->GetCalibrationValues().banks[0].molecularWeight, 28.01f);
    EXPECT_GT(Stored().humiSpan, 0.0f);

    // Without the water-vapour span the concentration is not used: 0 is kept.
    CCalibrationSequenceSheet again(sequence, false, Links());
    Show(again);
    ASSERT_TRUE(again.SetActivePage(0)); // it opens on the page it was closed on
    PropertyPage* first = again.Page(0);
    // The water concentration is set to 0 before the span box is cleared, so OK must accept 0 once
    // no span uses it.
    Type(first->Item(CCalibrationPage::WaterEdit), QStringLiteral("0"));
    check(first, CCalibrationPage::WaterSpanCheck, false);
    Ok(again);
    EXPECT_EQ(again.result(), DialogResult::Ok);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Stored().humiSpan, 0.0f);
}

TEST_F(CalibrationSequenceSheetTest, CancelDiscardsTheCopyAndTheSheetOpensOnItsLastPage) {
    // The sequence row and the monitor's working values are captured before the sheet opens, so
    // Cancel can be checked against them.
    const CalibrationSequenceRow before = sequence.Row();
    const CalibrationValues valuesBefore = gasMonitor->GetCalibrationValues();
    {
        CCalibrationSequenceSheet sheet(sequence, false, Links());
        Show(sheet);
        sheet.Page(0)->Item<QRadioButton>(CCalibrationPage::GasSpanRadio)->click();
        // Leaving a page writes its controls into the sheet's own copies, EditedSettings and
        // EditedValues, not into the sequence or the monitor.
        ASSERT_TRUE(sheet.SetActivePage(1));
        Type(sheet.Page(1)->Item(COGasPage::MolWeightIds[0]), QStringLiteral("45.5"));
        ASSERT_TRUE(sheet.SetActivePage(2));
        EXPECT_EQ(sheet.EditedSettings().GetCaliMode(), CaliMode::OnePointSpan)
            << "the left page wrote its copy";
        EXPECT_FLOAT_EQ(sheet.EditedValues().banks[0].molecularWeight, 45.5f);
        Type(sheet.Page(2)->Item(FlushingGroup::ChamberEdit), QStringLiteral("50"));
        // Escape cancels. The mode, chamber time and molecular weight changed on three pages must
        // all be dropped, and no hint raised.
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_EQ(sheet.result(), DialogResult::Cancel);
    }
    EXPECT_EQ(sequence.GetCaliMode(), before.caliMode);
    EXPECT_EQ(Stored().chamberTime, before.chamberTime);
    EXPECT_EQ(Stored().caliMode, before.caliMode);
    EXPECT_FLOAT_EQ(gasMonitor->GetCalibrationValues().banks[0].molecularWeight,
                    valuesBefore.banks[0].molecularWeight);
    EXPECT_TRUE(views.hints.empty());

    CCalibrationSequenceSheet again(sequence, false, Links());
    Show(again);
    // The cancelled sheet was closed on page 2, and a new sheet opens there.
    EXPECT_EQ(again.ActiveIndex(), 2);
    again.reject();
    // The page remembered for this sheet is not kept in the SequenceSheet slot, which still reads
    // -1.
    EXPECT_EQ(GetSheetPageMemory().Page(SheetPageMemory::SequenceSheet), -1) << "the online sheet's own slot";
}

TEST_F(CalibrationSequenceSheetTest, TheReadOnlyFormDisablesEveryControlAndSavesNothing) {
    CalibrationSequenceSettings past;
    // The form is loaded from the task of source, not from the live sequence, and is opened with
    // the read-only flag.
    past.SetMonitor(source.get());
    past.LoadTaskSequence();
    const CalibrationSequenceRow before = past.Row();
    const CalibrationValues valuesBefore = gasMonitor->GetCalibrationValues();
    CCalibrationSequenceSheet sheet(past, true, Links());
    Show(sheet);
    // The title carries the name of the row being shown, and Apply is hidden.
    EXPECT_EQ(sheet.windowTitle(),
              QStringLiteral("Calibration Sequence Settings (%1)").arg(QString::fromStdString(before.name)));
    EXPECT_FALSE(sheet.ApplyButton()->isVisible());
    for (int index = 0; index < sheet.PageCount(); ++index) {
        ASSERT_TRUE(sheet.SetActivePage(index));
        const QList<QWidget*> controls = sheet.Page(index)->findChildren<QWidget*>();
        int inputs = 0;
        for (QWidget* control : controls) {
            if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                qobject_cast<QComboBox*>(control)) {
                ++inputs;
                EXPECT_FALSE(control->isEnabled()) << index << " " << control->objectName().toStdString();
            }
        }
        // Requiring more than three inputs per page keeps the check from passing on a page with no
        // controls at all.
        EXPECT_GT(inputs, 3) << index;
    }
    // Even values put into the controls behind the user's back are not saved.
    sheet.Page(2)->Item<QLineEdit>(FlushingGroup::ChamberEdit)->setText(QStringLiteral("59"));
    sheet.Page(2)->Item<QLineEdit>(FlushingGroup::ChamberEdit)->setEnabled(true);
    Ok(sheet);
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    EXPECT_EQ(past.Row().chamberTime, before.chamberTime);
    EXPECT_EQ(Stored().chamberTime, before.chamberTime);
    EXPECT_EQ(gasMonitor->GetCalibrationValues().banks[0].gasName.Str(), valuesBefore.banks[0].gasName.Str());
    EXPECT_TRUE(views.hints.empty());
    past.CloseTaskSequence();
}

TEST_F(CalibrationSequenceSheetTest, WhileTheMonitorMeasuresTheSettingsAreLocked) {
    CCalibrationSequenceSheet sheet(sequence, false, Links(false));
    Show(sheet);
    EXPECT_FALSE(sheet.ApplyButton()->isVisible());
    PropertyPage* page = sheet.Page(0);
    for (int id : {CCalibrationPage::AirPressureEdit, CCalibrationPage::ZeroPointRadio,
                   CCalibrationPage::TwoPointCheck, CCalibrationPage::FilterCombo}) {
        // The idle flag is false, so both inputs and radios on the first page are disabled.
        EXPECT_FALSE(page->Item(id)->isEnabled()) << id;
    }
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_FALSE(sheet.Page(1)->Item(COGasPage::GasComboIds[0])->isEnabled());
    EXPECT_FALSE(sheet.Page(1)->Item(COGasPage::ReloadButton)->isEnabled());
    ASSERT_TRUE(sheet.SetActivePage(2));
    EXPECT_FALSE(sheet.Page(2)->Item(FlushingGroup::ChamberEdit)->isEnabled());
    // A measurement arrives while the sheet is open: OK does not put its number back.
    sequence.SetLastMeasNo(77);
    Ok(sheet);
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    EXPECT_EQ(Stored().stopNum, 77);
}

TEST_F(CalibrationSequenceSheetTest, TheGasPageChoosesTheBankOfTheWorkingValues) {
    // Names bank 3 of filter A on the monitor, and the read below brings it into the gas combo.
    monitor.WithState([](MonitorState& s) { s.parameters["F_A,3,G_N"] = "CO"; });
    ASSERT_TRUE(connection->RetrieveFilterInfo());
    gasMonitor->GetCalibrationValues().banks[0].gasName.Assign("CO2 work");
    CCalibrationSequenceSheet sheet(sequence, false, Links());
    Show(sheet);
    ASSERT_TRUE(sheet.SetActivePage(1));
    QApplication::processEvents(); // the new page's controls are shown
    PropertyPage* page = sheet.Page(1);
    auto* comboA = dynamic_cast<CDataComboBox*>(page->Item(COGasPage::GasComboIds[0]));
    // One item per bank. Item 0 is the active bank and shows the working name, not the bank's
    // stored name. Item 2 is the third bank, labelled "3:" once chosen.
    ASSERT_EQ(comboA->count(), 5);
    EXPECT_EQ(comboA->itemText(0), QStringLiteral("CO2 work")) << "the working name of the active bank";
    EXPECT_EQ(comboA->itemText(2), QStringLiteral("CO"));
    EXPECT_EQ(page->Item<QLabel>(COGasPage::UaLabelIds[0])->text(), QStringLiteral("UA0936"));
    EXPECT_EQ(page->Item<QLabel>(COGasPage::BankLabelIds[0])->text(), QStringLiteral("1:"));
    EXPECT_FALSE(page->Item(COGasPage::GasComboIds[4])->isVisibleTo(page)) << "E has no optical filter";
    // "Advanced" shows the per-filter times of the installed filters.
    auto* mode = page->Item<QComboBox>(COGasPage::ModeCombo);
    // End moves the mode combo to its last entry, the "Advanced" mode. That mode shows the
    // per-filter time boxes for installed filters A and W, but not for E.
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_End);
    EXPECT_TRUE(page->Item(COGasPage::SitComboIds[0])->isVisibleTo(page));
    EXPECT_FALSE(page->Item(COGasPage::SitComboIds[4])->isVisibleTo(page));
    EXPECT_TRUE(page->Item(COGasPage::SitComboIds[5])->isVisibleTo(page));

    // A name of 30 characters is refused.
    comboA->setEditText(QString(30, QChar('x')));
    Ok(sheet);
    EXPECT_EQ(sink->Ids(), std::vector<int>{202});
    sink->shown.clear();
    comboA->setEditText(QStringLiteral("CO2 work"));

    // Bank 3: its molecular weight shows; the working values hold calculated values not yet
    // downloaded, so OK asks first; No keeps everything.
    gasMonitor->GetCalibrationValues().banks[0].offsetFactor = 0.125f;
    sheet.EditedValues().banks[0].offsetFactor = 0.125f;
    // SelectData alone does not emit activated, so the signal is raised by hand to run the page's
    // bank-change handler.
    comboA->SelectData(2);
    emit comboA->activated(2);
    EXPECT_EQ(page->Item<QLabel>(COGasPage::BankLabelIds[0])->text(), QStringLiteral("3:"));
    EXPECT_EQ(page->Item<QLineEdit>(COGasPage::MolWeightIds[0])->text(), QStringLiteral("44.01"));
    // With the answer No, OK shows one question, stays open, and leaves the active bank at 0.
    sink->answer = MessageAnswer::No;
    Ok(sheet);
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sequence.GetActiveBank(0), 0);
    // With Yes, OK stores active bank 2. The working values of filter A are replaced from bank (0,
    // 2): name, offset and second span factor.
    sink->answer = MessageAnswer::Yes;
    Ok(sheet);
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    EXPECT_EQ(sequence.GetActiveBank(0), 2);
    EXPECT_EQ(Stored().activeBank[0], 2);
    const FilterBank& working = gasMonitor->GetCalibrationValues().banks[0];
    EXPECT_EQ(working.gasName.Str(), "CO");
    EXPECT_EQ(working.offsetFactor, gasMonitor->Bank(0, 2).offsetFactor);
    EXPECT_EQ(working.spanFactor2, gasMonitor->Bank(0, 2).spanFactor2);
}

TEST_F(CalibrationSequenceSheetTest, ReloadFilterInfoReadsTheMonitorAgainAndStoresTheCurrentBanks) {
    CCalibrationSequenceSheet sheet(sequence, false, Links());
    Show(sheet);
    ASSERT_TRUE(sheet.SetActivePage(1));
    PropertyPage* page = sheet.Page(1);
    // The monitor changes after the sheet opened. Bank 1 is the active bank of A, and B's bank 2
    // sits at combo item 1, so only Reload can bring these names in.
    monitor.WithState([](MonitorState& s) {
        s.parameters["F_A,1,G_N"] = "C3H8";
        s.parameters["F_A,1,G_W"] = "44.1";
        s.parameters["F_B,2,G_N"] = "CO";
    });
    // An edited name in the sheet's copy is overwritten by the reload.
    sheet.EditedValues().banks[0].gasName.Assign("edited");
    page->Item<QPushButton>(COGasPage::ReloadButton)->click();
    auto* comboA = page->Item<QComboBox>(COGasPage::GasComboIds[0]);
    EXPECT_EQ(comboA->itemText(0), QStringLiteral("C3H8"))
        << "the working values of the active bank, read again";
    EXPECT_EQ(page->Item<QComboBox>(COGasPage::GasComboIds[1])->itemText(1), QStringLiteral("CO"));
    EXPECT_EQ(page->Item<QLineEdit>(COGasPage::MolWeightIds[0])->text(), QStringLiteral("44.1"));
    EXPECT_EQ(sheet.EditedValues().banks[0].gasName.Str(), "C3H8");
    CORecBankSet sets;
    // The reload also stores the banks read as the current bank set for the monitor's serial
    // number.
    ASSERT_TRUE(sets.LoadBankSet(sets.FindBankSet(BankSetCurrent, gasMonitor->Setup().serialNumber.Str())));
    EXPECT_EQ(sets.BankSetSetup().channels[1].banks[1].gasName.Str(), "CO");
    // The per-filter S.I.T. boxes follow the mode after the reload as before it: hidden in "Fast
    // (1 s)", shown for the installed filters in "Advanced".
    auto* mode = page->Item<QComboBox>(COGasPage::ModeCombo);
    ASSERT_EQ(mode->currentIndex(), 0);
    // The first pass checks the "Fast (1 s)" mode left as read. The second switches to "Advanced"
    // and reloads again, so the boxes must follow the mode after a reload too.
    for (const bool advanced : {false, true}) {
        if (advanced) {
            mode->setFocus();
            QTest::keyClick(mode, Qt::Key_End);
            page->Item<QPushButton>(COGasPage::ReloadButton)->click();
        }
        for (const int filter : {0, 1, 2, 3}) {
            EXPECT_EQ(Shown(page, COGasPage::SitComboIds[filter]), advanced) << "filter " << filter;
        }
        EXPECT_FALSE(Shown(page, COGasPage::SitComboIds[4])) << "E has no optical filter";
    }
    // Cancel: the working values stay as they were; the banks read stay read.
    sheet.reject();
    EXPECT_EQ(gasMonitor->GetCalibrationValues().banks[0].gasName.Str(), "CO2");
    EXPECT_EQ(gasMonitor->Bank(1, 1).gasName.Str(), "CO");
}

TEST_F(CalibrationSequenceSheetTest, DefaultExchangesTheSettingsWithTheCalibrationPrototype) {
    const auto runDefault = [&](CCalibrationSequenceSheet& sheet, int radio) {
        // The handler is registered before Apply is clicked because Apply opens the defaults
        // dialog modally. The handler picks the radio and presses OK inside that dialog.
        AnswerNextModal([radio](QWidget* window) {
            auto* dialog = dynamic_cast<CalibrationDefaultSettingsDlg*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_NE(dialog->Item(CalibrationDefaultSettingsDlg::HelpButtonId), nullptr);
            dialog->Item<QRadioButton>(radio)->click();
            dialog->Item<QPushButton>(1)->click();
        });
        sheet.ApplyButton()->click();
    };
    // Gives the sequence a last measurement number, to check that it does not reach the prototype.
    sequence.SetLastMeasNo(42);
    {
        CCalibrationSequenceSheet sheet(sequence, false, Links());
        Show(sheet);
        EXPECT_TRUE(sheet.ApplyButton()->isVisible());
        EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
        ASSERT_TRUE(sheet.SetActivePage(2));
        Type(sheet.Page(2)->Item(FlushingGroup::ChamberEdit), QStringLiteral("33"));
        // "Use current" writes the sheet's current settings, including the chamber time typed but
        // not confirmed, to the calibration prototype. The sheet itself is then cancelled.
        runDefault(sheet, CDefaultSettingsDlg::UseCurrentRadio);
        sheet.reject();
    }
    CORecCalibrationSequence prototype;
    prototype.UsePrototype();
    prototype.Open(CRecordset::snapshot);
    ASSERT_FALSE(prototype.IsEOF());
    EXPECT_EQ(prototype.Row().chamberTime, 33);
    // stopNum stays 0 in the prototype although the sequence holds 42.
    EXPECT_EQ(prototype.Row().stopNum, 0) << "only the settings columns go to the prototype";
    prototype.Close();

    CCalibrationSequenceSheet sheet(sequence, false, Links());
    Show(sheet);
    EXPECT_EQ(sheet.ActiveIndex(), 2);
    EXPECT_NE(sheet.Page(2)->Item<QLineEdit>(FlushingGroup::ChamberEdit)->text(), QStringLiteral("33"));
    // "Load defaults" fills the open sheet's controls from the prototype, and OK then stores 33.
    runDefault(sheet, CDefaultSettingsDlg::LoadDefaultsRadio);
    EXPECT_EQ(sheet.Page(2)->Item<QLineEdit>(FlushingGroup::ChamberEdit)->text(), QStringLiteral("33"));
    Ok(sheet);
    EXPECT_EQ(Stored().chamberTime, 33);
}

} // namespace
