#pragma once

#include "ConnectionFixture.h"
#include "FilterConfiguration.h"
#include "MessageBoxSink.h"
#include "OfflineResources.h"
#include "OfflineSequenceSheet.h"
#include "OfflineTestStrings.h"
#include "QtTestApplication.h"
#include "SheetPageMemory.h"
#include "StandardCommands.h"
#include "UnitsDlg.h"
#include "UpDownloadPage.h"

#include <QLineEdit>
#include <QTest>
#include <memory>
#include <vector>

// The offline program's sheet with its Up/Download page on the current sequence, the monitor
// connection leading to the simulated monitor on a pseudo-terminal, the tasks on the real driver
// and the offline program's string table. The monitor's filter information is stored, as an
// earlier filter-information upload left it, unless the test says otherwise.
class OfflineSheetFixture : public ConnectionFixture {
protected:
    static constexpr const char* MonitorSerial = "T0001234";

    void SetUp() override {
        setenv("TZ", "Europe/Vienna", 1);
        tzset();
        ConnectionFixture::SetUp();
        SetStringTable(nullptr); // the program's table, the offline one
        InstallOfflineStringIds(); // and its numbers of the edits' messages
        system().SetPressureUnit(PressureUnit::KiloPascal);
        system().SetLengthUnit(LengthUnit::Metre);
        if (FilterInformationStored()) {
            Connect(LinkTimeout);
        } else {
            MakeConnection();
            connection->GetSerialLink().SetReadInterval(5);
        }
        GetSheetPageMemory().Clear();
        sequence().Alarms().clear();                 // the current sequence lives for the whole test program
        CORecEvent::SetRequeryAfterTextWrite(false); // as the program runs
    }

    void TearDown() override {
        sheet.reset();
        page.reset();
        CORecEvent::SetRequeryAfterTextWrite(true);
        ConnectionFixture::TearDown();
    }

    // Whether the program folder holds the monitor's filter information from the start (else no
    // program has read it yet).
    virtual bool FilterInformationStored() const { return true; }

    // A connection to the monitor whose link waits linkTimeout ms for a reply, the monitor's
    // filter information stored.
    void Connect(int linkTimeout) { ConnectAndStoreFilterInformation(linkTimeout, MonitorSerial); }

    // The first gas filter the monitor has, chosen for measuring.
    int MeasureTheFirstGas() {
        int gas = 0;
        while (gas < GasFilterCount && !sequence().IsFilterInstalled(gas)) {
            ++gas;
        }
        EXPECT_LT(gas, GasFilterCount);
        sequence().SetFilterActive(gas, true);
        return gas;
    }

    // Builds the sheet with the Up/Download page as the program does and shows it.
    void ShowSheet() {
        sheet = std::make_unique<COfflineSequenceSheet>(sequence(), connection->GetMonitor());
        page = std::make_unique<CUpDownloadPage>(*connection, configuration, [this] { ++exits; });
        sheet->AddPage(*page);
        sheet->EnsureCreated();
        sheet->show();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    }

    // "Units...": picks the Units dialog's buttons of the given ids (1027 mBar, 1028 mmHg, 1036
    // ft...), then OK.
    void ChooseUnits(std::vector<int> buttons) {
        AnswerNextModal([buttons = std::move(buttons)](QWidget* dialog) {
            auto* units = dynamic_cast<CUnitsDlg*>(dialog);
            ASSERT_NE(units, nullptr);
            for (const int id : buttons) {
                Press(units->Item(id));
            }
            Press(units->Item(DialogResult::Ok));
        });
        Press(sheet->Item(DialogResult::Cancel));
    }

    static void Type(QWidget* edit, const QString& text) {
        edit->setFocus();
        static_cast<QLineEdit*>(edit)->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void Press(QWidget* button) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }

    ScopedProgramStrings strings{OfflineStringsFromSource()};
    RecordingMessageBoxSink boxes;
    ScopedMessageBoxSink scopedBoxes{boxes};
    FilterConfiguration configuration;
    std::unique_ptr<COfflineSequenceSheet> sheet;
    std::unique_ptr<CUpDownloadPage> page;
    int exits = 0;
};
