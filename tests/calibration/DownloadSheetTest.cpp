#include "DownloadSheet.h"

#include "BankRecordsets.h"
#include "CalibrationMonitorSource.h"
#include "CalibrationSequenceSettings.h"
#include "CurrentBanksStore.h"
#include "MonitorLinks.h"
#include "TransferFixture.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

using Banks = std::vector<BankTransfer>;

// The monitor's filters A to D installed (E has none), active banks A 1, B 3, C 1, D 2.
class DownloadSheetTest : public TransferFixture {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        ASSERT_TRUE(UploadFilterInfo());
        ASSERT_TRUE(SaveCurrentBanks(*gasMonitor));
        source = std::make_unique<ConnectedMonitor>(*gasMonitor);
        settings.SetMonitor(source.get());
        settings.SetActiveBank(1, 2);
        settings.SetActiveBank(3, 1);
        settings.SetActiveBank(4, 3);
        TakeLines();
    }

    QCheckBox* Box(CODownloadSheet& sheet, int page, int filter, int bank) {
        sheet.SetActivePage(page);
        return sheet.PageOfKind(page).Item<QCheckBox>(
            filter == WaterFilterIndex ? CODownloadPage::WaterBox : CODownloadPage::CellId(filter, bank));
    }

    std::unique_ptr<ConnectedMonitor> source;
    CalibrationSequenceSettings settings;
};

TEST_F(DownloadSheetTest, TheTicksOfThePagesMakeTheBanksAndTheirKinds) {
    CODownloadSheet sheet(*gasMonitor, settings, nullptr);
    sheet.EnsureCreated();
    // Untouched: all kinds into every installed filter's active bank, zero point and span of W.
    EXPECT_EQ(sheet.ChosenBanks(), (Banks{{0, 0, 15}, {1, 2, 15}, {2, 0, 15}, {3, 1, 15}, {5, 0, 5}}));
    // A filter without an optical filter: disabled and never chosen, even by Select All.
    for (int page = 0; page < 3; ++page) {
        EXPECT_FALSE(Box(sheet, page, 4, 3)->isEnabled()) << page;
        EXPECT_FALSE(Box(sheet, page, 4, 3)->isChecked()) << page;
    }
    EXPECT_TRUE(Box(sheet, 1, WaterFilterIndex, 0)->isHidden());

    // Only bank 3 of B on the gas page; Select All on the humidity page ticks its hidden W box,
    // which is ignored.
    for (int page = 0; page < 3; ++page) {
        sheet.SetActivePage(page);
        sheet.PageOfKind(page).Item<QPushButton>(CODownloadPage::UnselectAll)->click();
    }
    Box(sheet, 2, 1, 2)->setChecked(true);
    sheet.SetActivePage(1);
    sheet.PageOfKind(1).Item<QPushButton>(CODownloadPage::SelectAll)->click();
    EXPECT_TRUE(Box(sheet, 1, WaterFilterIndex, 0)->isChecked());
    EXPECT_FALSE(Box(sheet, 1, 4, 0)->isChecked());
    sheet.PageOfKind(1).Item<QPushButton>(CODownloadPage::UnselectAll)->click();
    sheet.SetActivePage(0);
    EXPECT_EQ(sheet.ChosenBanks(), (Banks{{1, 2, 12}}));
}

TEST_F(DownloadSheetTest, TheActiveBankIsBlackAndBanksHoldingTheKindRed) {
    gasMonitor->Bank(0, 3).offsetFactor = 0.5f;
    gasMonitor->Bank(0, 4).offsetFactor = NoValue;
    gasMonitor->Bank(1, 2).offsetFactor = 0.5f;
    gasMonitor->Bank(4, 1).offsetFactor = 0.5f;
    const CODownloadPage zeroPoint(CODownloadPage::ZeroPointPage, *gasMonitor, settings);
    const QColor black(0, 0, 0);
    const QColor red(255, 0, 0);
    struct Case {
        int filter, bank;
        std::optional<QColor> colour;
    };
    for (const Case& c : std::vector<Case>{{0, 0, black},
                                           {0, 3, red},
                                           {0, 4, std::nullopt},
                                           {1, 2, black},        // the active bank, though it holds a value
                                           {4, 1, std::nullopt}, // no optical filter
                                           {5, 0, black}}) {
        EXPECT_EQ(zeroPoint.CellColour(c.filter, c.bank), c.colour) << c.filter << c.bank;
    }
}

TEST_F(DownloadSheetTest, OkDownloadsTheTickedBanksAndStoresTheCurrentSet) {
    CalibrationValues& working = gasMonitor->GetCalibrationValues();
    working.banks[1] = gasMonitor->Bank(1, 2);
    working.banks[1].spanFactor1 = 2.5f;
    working.banks[1].offsetFactor = 0.75f;
    bool edited = false;
    CODownloadSheet sheet(*gasMonitor, settings, [&] { edited = true; });
    sheet.EnsureCreated();
    EXPECT_EQ(sheet.ApplyButton()->text(), "&Edit Values...");
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    for (int page = 0; page < 3; ++page) {
        sheet.SetActivePage(page);
        sheet.PageOfKind(page).Item<QPushButton>(CODownloadPage::UnselectAll)->click();
    }
    Box(sheet, 2, 1, 2)->setChecked(true);
    sheet.ApplyButton()->click(); // the values editor, then the page's ticks kept
    EXPECT_TRUE(edited);
    EXPECT_TRUE(Box(sheet, 2, 1, 2)->isChecked());
    sheet.Item<QPushButton>(1)->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);

    for (const std::string& line : TakeLines()) {
        EXPECT_TRUE(line == "E_C 47" || line == "A_M?" || line.starts_with("C_P F_B,3,C_C") ||
                    line.starts_with("C_P F_B,3,G_"))
            << line;
    }
    EXPECT_EQ(gasMonitor->Bank(1, 2).spanFactor1, 2.5f);
    EXPECT_NE(gasMonitor->Bank(1, 2).offsetFactor, 0.75f); // zero point not ticked
    CORecBankSet sets;
    sets.LoadBankSet(sets.FindBankSet(BankSetCurrent, gasMonitor->Setup().serialNumber.Str()));
    EXPECT_EQ(sets.BankSetSetup().channels[1].banks[2].spanFactor1, 2.5f);
    EXPECT_EQ(monitor.WithState([](MonitorState& s) { return s.parameters["F_B,3,C_CO_F_1"]; }),
              "2.500000E+00");
    EXPECT_TRUE(sink->shown.empty());
}

} // namespace
