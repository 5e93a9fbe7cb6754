#pragma once

#include "CurrentSequence.h"
#include "MessageBoxSink.h"
#include "MonitorSetupSource.h"
#include "NotificationHub.h"
#include "OnlineStringsFile.h"
#include "PropertyPage.h"
#include "SheetPageMemory.h"
#include "StandardCommands.h"
#include "SystemDatabase.h"
#include "WindowSettings.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A control of a page by its id, of the class the test expects.
template <typename T> T* ControlOf(const PropertyPage& page, int id) {
    return dynamic_cast<T*>(page.Item(id));
}
template <typename T> T* ControlOf(const PropertyPage* page, int id) {
    return dynamic_cast<T*>(page->Item(id));
}

// Shows the sheet (modeless, so the test can drive it) and waits until it is active.
template <typename Sheet> void ShowSheet(Sheet& sheet) {
    sheet.EnsureCreated();
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
}

inline void ClickSheetOk(QWidget& sheet) {
    auto* ok = sheet.findChild<QWidget*>(QStringLiteral("control1"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// The online program's texts, a recording message sink, units in ppm and °C, and a monitor whose
// filters A ("CO2") and D ("SO2") and the water filter are installed and measured by the current
// sequence; filter B has no optical filter. The window settings are those of a new window: the
// curves A and D on the left axis and W on the right one.
class PagesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SystemDatabase& system = GetSystemDatabase();
        system.SetGasConcUnit(4);
        system.SetHumidityUnit(4);
        system.SetTemperatureUnit(1);
        setup.channels[0].uaNumber.Assign("UA982");
        setup.channels[0].banks[0].gasName.Assign("CO2");
        setup.channels[1].uaNumber.Assign("_____");
        setup.channels[3].uaNumber.Assign("UA973");
        setup.channels[3].banks[0].gasName.Assign("SO2");
        SetMonitorSetupSource(&setup);
        SequenceSettings& sequence = GetCurrentSequence().Settings();
        sequence.SetLastMeasNo(500);
        sequence.SetLastMeasTime(1700000000);
        for (const int filter : {0, 3, 5}) {
            sequence.SetFilterActive(filter, true);
        }
        GetSheetPageMemory().Clear();
        settings = std::make_unique<WindowSettings>();
    }

    void TearDown() override {
        settings.reset();
        GetCurrentSequence().Settings() = SequenceSettings();
        SetMonitorSetupSource(nullptr);
        GetSheetPageMemory().Clear();
    }

    template <typename Sheet> static void Show(Sheet& sheet) { ShowSheet(sheet); }
    static void ClickOk(QWidget& sheet) { ClickSheetOk(sheet); }

    // Clicks a radio button or check box on its indicator.
    static void ClickIndicator(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    int LastId() const { return sink.Shown().empty() ? 0 : sink.Shown().back().stringId; }

    ScopedProgramStrings strings{OnlineStringsFromSource()};
    RecordingMessageBoxSink sink;
    ScopedMessageBoxSink scopedSink{sink};
    MonitorSetup setup;
    std::unique_ptr<WindowSettings> settings;
};
