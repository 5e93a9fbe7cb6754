#include "BankRecordsets.h"
#include "OnlineSessionFixture.h"

#include <QPushButton>

namespace {

// "Reload Filter Info" on the Gas page reads the monitor's banks each time it is pressed, also
// after the filter information was read earlier in the run, and stores what it read as the
// monitor's current banks.
TEST_F(OnlineSession, ReloadFilterInfoReadsTheMonitorEachTimeAndStoresItsBanks) {
    StartProgram();
    NewTask(QStringLiteral("Reloads")); // a monitor not known yet: its filter information is read
    const std::string serial = monitorConnection->GetSetup().serialNumber.Str();
    const auto currentBankB3 = [&serial] {
        CORecBankSet sets;
        EXPECT_TRUE(sets.LoadBankSet(sets.FindBankSet(BankSetCurrent, serial)));
        return sets.BankSetSetup().channels[1].banks[2].spanFactor1;
    };
    for (const float factor : {9.5f, 7.25f}) {
        SCOPED_TRACE(factor);
        monitor.WithState(
            [factor](MonitorState& state) { state.parameters["F_B,3,C_CO_F_1"] = std::to_string(factor); });
        Answer([](QWidget* modal) {
            auto* sheet = dynamic_cast<COSequenceSheet*>(modal);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->SetActivePage(1));
            Click(sheet->Page(1)->Item<QPushButton>(CGasPage::ReloadButton));
            sheet->reject();
        });
        Pick(QStringLiteral("Sequence"), QStringLiteral("Settings..."));
        EXPECT_EQ(monitorConnection->GetMonitor().Bank(1, 2).spanFactor1, factor);
        EXPECT_EQ(currentBankB3(), factor);
    }
}

} // namespace
