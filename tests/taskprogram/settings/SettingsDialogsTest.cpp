/*
 * Drives the units, communication and default-settings dialogs through real clicks and keys on
 * shown windows, then checks what they wrote by closing and reopening the system database and
 * reading the global settings back. Before each test the fixture stores kilopascal and metre as
 * the pressure and length units, so every test starts from the same saved units. Show has to run
 * before any Item lookup or click, because it builds the dialog and waits until its window is
 * active. For the fixture's lifetime, message boxes go to a scoped sink that is set to the
 * recording sink.
 */
#include "CommunicationDlg.h"
#include "ConnectionFixture.h"
#include "DataComboBox.h"
#include "DefaultSettingsDlg.h"
#include "HintRecorder.h"
#include "MessageBoxSink.h"
#include "SerialDevice.h"
#include "StandardCommands.h"
#include "TaskViews.h"
#include "UnitsDlg.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace {

class SettingsDialogs : public ConnectionFixture {
protected:
    // The base setup runs first so that system() can be used; saving afterwards makes these two
    // units the stored starting point that Reopened is later compared against.
    void SetUp() override {
        ConnectionFixture::SetUp();
        system().SetPressureUnit(PressureUnit::KiloPascal);
        system().SetLengthUnit(LengthUnit::Metre);
        system().SaveGlobalSettings();
    }

    // Works for any dialog type that has EnsureCreated and show. A fatal assertion inside this
    // helper only returns from the helper, so a window that never becomes active fails the test
    // while the caller goes on.
    template <typename Dialog> void Show(Dialog& dialog) {
        dialog.EnsureCreated();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Clicks a radio button on its indicator.
    static void Click(QWidget* button) {
        // A point eight pixels from the left edge and half the height up hits the indicator,
        // vertically centred, whatever the button's width.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    // The global settings as the system database holds them after closing and opening it again.
    GlobalSettings Reopened() {
        // Closing first makes the read come from the stored database rather than from the values
        // in memory. The reopen is checked with EXPECT, so a failed reopen is recorded and the
        // settings are still returned.
        system().CloseSystemDatabase();
        EXPECT_TRUE(system().OpenSystemDatabase());
        return system().GetGlobalSettings();
    }

    // Declared before scopedBoxes, so it is constructed first and destroyed last and outlives the
    // scope that refers to it.
    RecordingMessageBoxSink boxes;
    ScopedMessageBoxSink scopedBoxes{boxes};
};

TEST_F(SettingsDialogs, UnitsAreStoredAsChosenAndTheTemperatureStaysWhenNoneIsSelected) {
    HintRecorder views;
    // With the hint recorder as the task document, the test can see which hints the dialog's OK
    // sends to the views.
    SetTaskDocument(&views);
    OpenNewTask("T0001234");
    {
        CUnitsDlg dialog;
        Show(dialog);
        // Index 1 of the norm temperature combo reads 20 °C. Switching to Kelvin relabels the
        // entries but keeps the selection at index 1, so the stored norm temperature stays 20.
        auto* combo = dynamic_cast<CDataComboBox*>(dialog.Item(CUnitsDlg::NormTemperatureCombo));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->itemText(1), QStringLiteral("20 °C"));
        EXPECT_EQ(combo->currentIndex(), 1);
        Click(dialog.Item(1031)); // K: the same position, now 293 K
        EXPECT_EQ(combo->itemText(1), QStringLiteral("293 K"));
        EXPECT_EQ(combo->itemText(2), QStringLiteral("298 K"));
        EXPECT_EQ(combo->currentIndex(), 1);
        for (const int id : {1015, 1045, 1040, 1036}) { // Pa, hPa, ppb, ft
            Click(dialog.Item(id));
        }
        // Return acts as OK and writes every chosen unit; Reopened then reads them back from the
        // database.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), DialogResult::Ok);
    }
    GlobalSettings stored = Reopened();
    EXPECT_EQ(stored.humidityUnit, HumidityUnit::Pascal);
    EXPECT_EQ(stored.pressureUnit, PressureUnit::HectoPascal);
    EXPECT_EQ(stored.temperatureUnit, TemperatureUnit::Kelvin);
    EXPECT_EQ(stored.gasConcUnit, GasUnit::Ppb);
    EXPECT_EQ(stored.lengthUnit, LengthUnit::Foot);
    // The norm temperature is stored in Celsius, so the "293 K" entry is still saved as 20.0.
    EXPECT_NEAR(stored.normTemperature, 20.0f, 1e-4);
    // The whole change sends exactly one hint to the views, events changed.
    EXPECT_EQ(views.hints, std::vector<int>{HintEventsChanged});
    EXPECT_EQ(system().GetHumidityUnitName(), "Pa");
    EXPECT_EQ(system().GetPressureUnitName(), "hPa");
    EXPECT_EQ(system().GetGasConcUnitName(), "ppb");
    EXPECT_EQ(system().GetLengthUnitName(), "ft");

    // A temperature that is none of the three: nothing selected, and OK keeps it.
    system().SetTemperatureUnit(TemperatureUnit::Celsius);
    system().SetNormTemperature(22.0f);
    {
        CUnitsDlg dialog;
        Show(dialog);
        // 22 °C matches none of the combo entries, so the combo opens with no selection (-1), and
        // OK with no selection keeps 22.
        EXPECT_EQ(dynamic_cast<CDataComboBox*>(dialog.Item(1041))->currentIndex(), -1);
        Click(dialog.Item(1031));
        Click(dialog.Item(1029)); // dew point
        QTest::keyClick(&dialog, Qt::Key_Return);
    }
    EXPECT_EQ(system().GetTemperatureUnit(), TemperatureUnit::Kelvin);
    EXPECT_FLOAT_EQ(system().GetNormTemperatureCelsius(), 22.0f);
    // Once dew point is chosen, the humidity unit name follows the temperature unit: "Tdew" with
    // K.
    EXPECT_EQ(system().GetHumidityUnitName(), "Tdew K");

    // Cancel changes nothing.
    {
        CUnitsDlg dialog;
        Show(dialog);
        Click(dialog.Item(1033));
        Click(dialog.Item(1038));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), DialogResult::Cancel);
    }
    EXPECT_EQ(system().GetTemperatureUnit(), TemperatureUnit::Kelvin);
    EXPECT_EQ(system().GetGasConcUnit(), GasUnit::Ppb);
    // Detaches the local recorder before it goes out of scope.
    SetTaskDocument(nullptr);
}

TEST_F(SettingsDialogs, TheChosenPortIsTheOneTheLinkOpensNext) {
    // COM1 points to a path that does not exist and COM3 to the simulated monitor's device, so
    // only the port at index 2 can reach the monitor.
    setenv("TARNPC_COM1", (folder.Path() / "no-such-port").c_str(), 1);
    setenv("TARNPC_COM3", monitor.DevicePath().c_str(), 1);
    OpenNewTask("T0001234");
    MakeConnection();
    {
        // While the connection is active these controls are disabled; reject closes the dialog
        // without storing anything.
        CCommunicationDlg busy(MonitorConnection::Active);
        Show(busy);
        for (const int id : {1144, 1018, 1019, 1020, 1021}) {
            EXPECT_FALSE(busy.Item(id)->isEnabled()) << id;
        }
        busy.reject();
    }
    CCommunicationDlg dialog(connection->GetState());
    Show(dialog);
    EXPECT_TRUE(dynamic_cast<QRadioButton*>(dialog.Item(1018))->isChecked());
    // The label for the third port shows the path taken from the environment variable. The second
    // port has no variable, so its label shows SerialDevicePath(1).
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("device3"))->text(),
              QString::fromStdString(monitor.DevicePath()));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("device2"))->text(),
              QString::fromStdString(SerialDevicePath(1)));
    Click(dialog.Item(1020));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), DialogResult::Ok);
    // The chosen port is stored as index 2 and the serial link uses it at once. Reconnecting then
    // reaches the simulated monitor, as its serial number shows.
    EXPECT_EQ(Reopened().comPort, 2);
    EXPECT_EQ(connection->GetSerialLink().GetPortIndex(), 2);
    EXPECT_TRUE(connection->EnsureConnected(false));
    EXPECT_EQ(connection->GetMonitor().Setup().serialNumber.Str(), "T0001234");
    unsetenv("TARNPC_COM3");
}

TEST_F(SettingsDialogs, DefaultCopiesTheSamplingSettingsToAndFromThePrototype) {
    OpenNewTask("T0001234");
    // A copy of the task's sequence is edited so that the prototype gets values that differ from
    // those of the later target.
    SequenceSettings edited(sequence());
    edited.SetSampleInterval(7);
    edited.SetChamberTime(30);
    edited.SetFilterActive(0, true);
    {
        CDefaultSettingsDlg dialog(edited);
        Show(dialog);
        // The dialog opens on LoadDefaults. The click moves the choice away from it, so this OK
        // writes the edited sampling settings into the prototype, as the next block shows.
        EXPECT_EQ(dialog.GetChoice(), CDefaultSettingsDlg::LoadDefaults);
        Click(dialog.Item(1155));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), DialogResult::Ok);
    }

    // Loading the prototype's defaults into a sequence takes only the sampling settings.
    SequenceSettings other;
    other.SetSampleInterval(2);
    other.SetChamberTime(5);
    other.SetSequenceName("Kept");
    {
        CDefaultSettingsDlg dialog(other);
        Show(dialog);
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), DialogResult::Ok);
    }
    // The interval and the chamber time come from the prototype. The name and the filter selection
    // are not copied, even though filter 0 was active in the prototype.
    EXPECT_EQ(other.GetSampleInterval(), 7);
    EXPECT_EQ(other.GetChamberTime(), 30);
    EXPECT_EQ(other.GetSequenceName(), "Kept");
    EXPECT_FALSE(other.IsFilterActive(0));

    // A prototype that cannot be read: the failure is shown and nothing changes.
    std::filesystem::remove(system().DatabaseFile({}, MeasPrototypeDataSource));
    SequenceSettings untouched;
    untouched.SetSampleInterval(3);
    CDefaultSettingsDlg dialog(untouched);
    Show(dialog);
    QTest::keyClick(&dialog, Qt::Key_Return);
    // A failed load leaves the dialog open, shows exactly one message box and leaves the target's
    // interval at 3.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(sink->shown.size(), 1u);
    EXPECT_EQ(untouched.GetSampleInterval(), 3);
    dialog.reject();
}

} // namespace
