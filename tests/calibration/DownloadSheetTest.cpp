/*
 * Drives the download sheet against the simulated monitor. It checks which banks and kinds the
 * ticks on its three pages choose, the colours of the cells, and what reaches the monitor's
 * parameters and the stored current bank set. It also covers how refused writes, cancelling and
 * the values editor behave. Before each test the fixture reads the monitor's filter information,
 * stores it as the current set and sets the active banks. DownloadTicked clears every page and
 * ticks only the given boxes before accepting, and StoredCurrentSet and MonitorParameter read the
 * results back from the database and the monitor's state.
 */
#include "DownloadSheet.h"

#include "BankRecordsets.h"
#include "BankValuesDlg.h"
#include "CalibrationMonitorSource.h"
#include "CalibrationSequenceSettings.h"
#include "CurrentBanksStore.h"
#include "MessageBoxSink.h"
#include "MonitorLinks.h"
#include "QtTestApplication.h"
#include "StandardCommands.h"
#include "TransferFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>

namespace {

using Banks = std::vector<BankTransfer>;

// The monitor's filters A to D installed (E has none), active banks A 1, B 3, C 1, D 2.
class DownloadSheetTest : public TransferFixture {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        // Both must succeed or the test stops here: the model needs the monitor's filter
        // information, and StoredCurrentSet later expects a current set to exist for this serial
        // number.
        ASSERT_TRUE(UploadFilterInfo());
        ASSERT_TRUE(SaveCurrentBanks(*gasMonitor));
        source = std::make_unique<ConnectedMonitor>(*gasMonitor);
        // The settings reach the monitor through this object, which the fixture owns so that it
        // lives as long as the settings that point to it.
        settings.SetMonitor(source.get());
        // Filter and bank indices are zero-based: (1, 2) makes bank 3 of B active, (3, 1) bank 2
        // of D and (4, 3) bank 4 of E, which has no optical filter; A and C keep bank 1, as the
        // untouched selection in the first test shows.
        settings.SetActiveBank(1, 2);
        settings.SetActiveBank(3, 1);
        settings.SetActiveBank(4, 3);
        // Drops the lines sent during setup, so each test sees only the traffic it causes.
        TakeLines();
    }

    // Runs the sheet with only these boxes ticked: (page, filter, bank).
    void DownloadTicked(const std::vector<std::array<int, 3>>& ticks) {
        CODownloadSheet sheet(*gasMonitor, settings, nullptr);
        sheet.EnsureCreated();
        // Every page is cleared first so that only the listed ticks count; otherwise the untouched
        // defaults (every installed filter's active bank on each page) would download as well.
        for (int page = 0; page < 3; ++page) {
            sheet.SetActivePage(page);
            sheet.PageOfKind(page).Item<QPushButton>(CODownloadPage::UnselectAll)->click();
        }
        for (const auto& [page, filter, bank] : ticks) {
            Box(sheet, page, filter, bank)->setChecked(true);
        }
        // Button 1 must close the sheet as accepted, which is what starts the download in these
        // tests.
        sheet.Item<QPushButton>(1)->click();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }

    // The banks stored under the monitor's current set.
    MonitorSetup StoredCurrentSet() {
        CORecBankSet sets;
        // The current set is looked up by the monitor's serial number; a negative id means none is
        // stored.
        const std::int32_t id = sets.FindBankSet(BankSetCurrent, gasMonitor->Setup().serialNumber.Str());
        EXPECT_GE(id, 0);
        sets.LoadBankSet(id);
        return sets.BankSetSetup();
    }

    std::string MonitorParameter(const std::string& key) {
        // A key the monitor never received reads as an empty string, because the map's operator[]
        // inserts it.
        return monitor.WithState([&key](MonitorState& s) { return s.parameters[key]; });
    }

    QCheckBox* Box(CODownloadSheet& sheet, int page, int filter, int bank) {
        // The page is made active before its box is looked up; the water box has a single id
        // whatever bank is passed, and the other boxes are addressed by filter and bank.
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
        // (4, 3) is E's active bank, so even the box the defaults would pick stays disabled and
        // unticked on all three pages.
        EXPECT_FALSE(Box(sheet, page, 4, 3)->isEnabled()) << page;
        EXPECT_FALSE(Box(sheet, page, 4, 3)->isChecked()) << page;
    }
    // The humidity page hides the water box.
    EXPECT_TRUE(Box(sheet, 1, WaterFilterIndex, 0)->isHidden());

    // Only bank 3 of B on the gas page; Select All on the humidity page ticks its hidden W box,
    // which is ignored.
    for (int page = 0; page < 3; ++page) {
        sheet.SetActivePage(page);
        sheet.PageOfKind(page).Item<QPushButton>(CODownloadPage::UnselectAll)->click();
    }
    // Page 2 is the gas page; filter 1, bank 2 is B's active bank 3.
    Box(sheet, 2, 1, 2)->setChecked(true);
    sheet.SetActivePage(1);
    sheet.PageOfKind(1).Item<QPushButton>(CODownloadPage::SelectAll)->click();
    // Select All reaches the hidden water box but leaves filter E's disabled box alone.
    EXPECT_TRUE(Box(sheet, 1, WaterFilterIndex, 0)->isChecked());
    EXPECT_FALSE(Box(sheet, 1, 4, 0)->isChecked());
    sheet.PageOfKind(1).Item<QPushButton>(CODownloadPage::UnselectAll)->click();
    sheet.SetActivePage(0);
    // Only the gas-page tick is left, so the single transfer carries that page's kinds alone (12)
    // instead of the 15 of all pages together.
    EXPECT_EQ(sheet.ChosenBanks(), (Banks{{1, 2, 12}}));
}

TEST_F(DownloadSheetTest, TheActiveBankIsBlackAndBanksHoldingTheKindRed) {
    // Banks beside the active ones: A's bank 4 holds a zero point and A's bank 5 holds none; B's
    // active bank and E's bank 2 get values as well.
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
        // No colour is expected where a bank holds no zero point and is not active, or where the
        // filter has no optical filter.
        EXPECT_EQ(zeroPoint.CellColour(c.filter, c.bank), c.colour) << c.filter << c.bank;
    }
}

TEST_F(DownloadSheetTest, OkDownloadsTheTickedBanksAndStoresTheCurrentSet) {
    CalibrationValues& working = gasMonitor->GetCalibrationValues();
    // B's working values start as a copy of its active bank, so only the span factor and the
    // offset differ from what the monitor already holds.
    working.banks[1] = gasMonitor->Bank(1, 2);
    working.banks[1].spanFactor1 = 2.5f;
    working.banks[1].offsetFactor = 0.75f;
    bool edited = false;
    // The sheet calls this when Edit Values is used; here it only records the call.
    CODownloadSheet sheet(*gasMonitor, settings, [&] { edited = true; });
    sheet.EnsureCreated();
    // On this sheet the apply button serves as the editor button and is enabled.
    EXPECT_EQ(sheet.ApplyButton()->text(), "&Edit Values...");
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    for (int page = 0; page < 3; ++page) {
        sheet.SetActivePage(page);
        sheet.PageOfKind(page).Item<QPushButton>(CODownloadPage::UnselectAll)->click();
    }
    // Only the gas page's box for B's active bank is ticked, so span-related writes go out and the
    // zero-point offset does not.
    Box(sheet, 2, 1, 2)->setChecked(true);
    sheet.ApplyButton()->click(); // the values editor, then the page's ticks kept
    EXPECT_TRUE(edited);
    EXPECT_TRUE(Box(sheet, 2, 1, 2)->isChecked());
    sheet.Item<QPushButton>(1)->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);

    // Every line is either the enabling command, the message check, or a write to one of B bank
    // 3's C_C… or G_… keys; no C_OF offset key appears.
    for (const std::string& line : TakeLines()) {
        EXPECT_TRUE(line == "E_C 47" || line == "A_M?" || line.starts_with("C_P F_B,3,C_C") ||
                    line.starts_with("C_P F_B,3,G_"))
            << line;
    }
    EXPECT_EQ(gasMonitor->Bank(1, 2).spanFactor1, 2.5f);
    // The working offset of 0.75 stayed behind because the zero-point page had no tick.
    EXPECT_NE(gasMonitor->Bank(1, 2).offsetFactor, 0.75f); // zero point not ticked
    CORecBankSet sets;
    sets.LoadBankSet(sets.FindBankSet(BankSetCurrent, gasMonitor->Setup().serialNumber.Str()));
    // The stored current set and the monitor hold the same new span, the monitor in six-digit
    // exponent form.
    EXPECT_EQ(sets.BankSetSetup().channels[1].banks[2].spanFactor1, 2.5f);
    EXPECT_EQ(monitor.WithState([](MonitorState& s) { return s.parameters["F_B,3,C_CO_F_1"]; }),
              "2.500000E+00");
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(DownloadSheetTest, TheTickedBanksReachTheMonitorTheCurrentSetAndTheColours) {
    CalibrationValues& working = gasMonitor->GetCalibrationValues();
    for (int filter = 0; filter < 4; ++filter) {
        // Filter f gets offset 0.25 × (f + 1) and span 3 + f; for example, filter C (2) gets
        // offset 0.75 and span 5.
        working.banks[static_cast<std::size_t>(filter)].offsetFactor = 0.25f * float(filter + 1);
        working.banks[static_cast<std::size_t>(filter)].spanFactor1 = 3.0f + float(filter);
    }
    working.water.offsetFactor = 0.0625f;
    working.water.spanFactor = 1.5f;
    const struct {
        std::vector<std::array<int, 3>> ticks;
        std::vector<std::string> changed; // monitor keys that now hold the new values
        std::vector<std::string> unchanged;
    } cases[] = {
        {{{0, 0, 3}}, {"F_A,4,C_OF_F"}, {"F_A,4,C_CO_F_1", "F_A,1,C_OF_F", "F_W,C_OF_F"}},
        {{{0, 1, 4}, {2, 2, 1}}, {"F_B,5,C_OF_F", "F_C,2,C_CO_F_1"}, {"F_C,2,C_OF_F", "F_B,5,C_CO_F_1"}},
        {{{0, WaterFilterIndex, 0}}, {"F_W,C_OF_F"}, {"F_W,C_CO_F_1", "F_A,1,C_OF_F"}},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> before;
        for (const std::string& key : c.unchanged) {
            // Unchanged keys are sampled just before each case, so writes from earlier cases do
            // not count as changes.
            before[key] = MonitorParameter(key);
        }
        DownloadTicked(c.ticks);
        for (const std::string& key : c.changed) {
            const float value = std::stof(MonitorParameter(key));
            // Span keys contain C_CO_F_1; every other changed key is an offset.
            const bool span = key.find("C_CO_F_1") != std::string::npos;
            if (key.starts_with("F_W")) {
                EXPECT_EQ(value, 0.0625f) << key;
                EXPECT_EQ(StoredCurrentSet().water.calibration.offsetFactor, 0.0625f);
                continue;
            }
            // The key's letter and digit give the indices: 'F_C,2,C_CO_F_1' gives filter 2 and
            // bank 1, expecting span 5 from working.banks[2].
            const int filter = key[2] - 'A';
            const int bank = key[4] - '1';
            const FilterBank& expected = working.banks[static_cast<std::size_t>(filter)];
            EXPECT_EQ(value, span ? expected.spanFactor1 : expected.offsetFactor) << key;
            // The stored current set must hold the same value the monitor received for that bank.
            const FilterBank stored = StoredCurrentSet()
                                          .channels[static_cast<std::size_t>(filter)]
                                          .banks[static_cast<std::size_t>(bank)];
            EXPECT_EQ(span ? stored.spanFactor1 : stored.offsetFactor, value) << key;
        }
        for (const auto& [key, value] : before) {
            EXPECT_EQ(MonitorParameter(key), value) << key;
        }
    }
    // A bank that now holds a zero point is red on the zero-point page; the active bank black.
    gasMonitor->Bank(0, 3).offsetFactor = 0.25f;
    // A fresh page after the downloads; A's bank 4 now holds a zero point and is not active, so it
    // is red.
    const CODownloadPage zeroPoint(CODownloadPage::ZeroPointPage, *gasMonitor, settings);
    EXPECT_EQ(zeroPoint.CellColour(0, 3), QColor(255, 0, 0));
    EXPECT_EQ(zeroPoint.CellColour(0, 0), QColor(0, 0, 0));
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(DownloadSheetTest, BanksThatFailAreReportedOnceAndNotStored) {
    const MonitorSetup before = gasMonitor->GetSetup();
    CalibrationValues& working = gasMonitor->GetCalibrationValues();
    for (FilterBank& bank : working.banks) {
        // Every working offset is 0.5, so any bank that arrives can be recognised by its value.
        bank.offsetFactor = 0.5f;
    }
    // Bank 1 of C refuses its writes; the banks after it still go.
    monitor.WithState([](MonitorState& s) { s.lockedParameters = "F_C,1,"; });
    // Zero-point ticks on A bank 1, C bank 1 (refused) and D bank 2; D comes after the refused
    // bank and must still arrive.
    DownloadTicked({{0, 0, 0}, {0, 2, 0}, {0, 3, 1}});
    // All refusals come as a single message that names banks as a letter plus a one-based number
    // and leaves out the banks that succeeded.
    ASSERT_EQ(sink->shown.size(), 1u) << "one summary";
    EXPECT_NE(sink->shown[0].text.find("C1"), std::string::npos) << sink->shown[0].text;
    EXPECT_EQ(sink->shown[0].text.find("A1"), std::string::npos) << sink->shown[0].text;
    const MonitorSetup stored = StoredCurrentSet();
    EXPECT_EQ(stored.channels[0].banks[0].offsetFactor, 0.5f);
    EXPECT_EQ(stored.channels[3].banks[1].offsetFactor, 0.5f);
    // C bank 1 keeps its old offset in the stored set and in the model.
    EXPECT_EQ(stored.channels[2].banks[0].offsetFactor, before.channels[2].banks[0].offsetFactor)
        << "nothing stored that did not arrive";
    EXPECT_EQ(gasMonitor->Bank(2, 0).offsetFactor, before.channels[2].banks[0].offsetFactor);
}

TEST_F(DownloadSheetTest, EditValuesOpensTheEditorOfTheWorkingValues) {
    int changed = 0;
    // Each AnswerNextModal handler runs when the next modal window opens, so the editor's handler
    // is registered inside the sheet's handler, before Apply opens the editor.
    AnswerNextModal([](QWidget* window) {
        auto* sheet = dynamic_cast<CODownloadSheet*>(window);
        ASSERT_NE(sheet, nullptr);
        AnswerNextModal([](QWidget* editor) {
            auto* dialog = dynamic_cast<CBankValuesDlg*>(editor);
            ASSERT_NE(dialog, nullptr);
            dialog->Item<QLineEdit>(CBankValuesDlg::OffsetIds[0])->setText(QStringLiteral("0.5"));
            dialog->Item<QPushButton>(DialogResult::Ok)->click();
        });
        // Apply opens the values editor, which sets A's offset to 0.5 and accepts; the sheet is
        // then cancelled.
        sheet->ApplyButton()->click();
        sheet->Item<QPushButton>(DialogResult::Cancel)->click();
    });
    EXPECT_EQ(RunDownloadSheet(*gasMonitor, settings, [&changed] { ++changed; }), DialogResult::Cancel);
    // The change callback ran exactly once, for the one accepted edit.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(gasMonitor->GetCalibrationValues().banks[0].offsetFactor, 0.5f);
    EXPECT_TRUE(TakeLines().empty()) << "Cancel downloads nothing";
}

// A factor typed into "Edit Values..." reaches the monitor and the stored current banks as the
// editor then shows it; one that the program would read back as no value is refused.
TEST_F(DownloadSheetTest, TheMonitorAndTheStoredBanksGetTheFactorTheEditorShows) {
    RecordingMessageBoxSink boxes;
    const ScopedMessageBoxSink scopedBoxes(boxes);
    gasMonitor->GetCalibrationValues().banks[0].offsetFactor = 0.125f;
    // 1e20 is outside the range the editor accepts and 2.5e17 is inside it.
    for (const char* typed : {"1e20", "2.5e17"}) {
        SCOPED_TRACE(typed);
        // Drops the message boxes recorded in the previous pass.
        boxes.Clear();
        QString shown;
        AnswerNextModal([typed, &shown](QWidget* window) {
            auto* sheet = dynamic_cast<CODownloadSheet*>(window);
            ASSERT_NE(sheet, nullptr);
            AnswerNextModal([typed](QWidget* editor) {
                auto* dialog = dynamic_cast<CBankValuesDlg*>(editor);
                ASSERT_NE(dialog, nullptr);
                auto* offset = dialog->Item<QLineEdit>(CBankValuesDlg::OffsetIds[0]);
                offset->setFocus();
                offset->selectAll();
                QTest::keyClicks(offset, QString::fromLatin1(typed));
                dialog->Item<QPushButton>(DialogResult::Ok)->click();
                // A refused entry leaves the editor open after OK, so it is cancelled and the
                // working offset stays 0.125.
                if (dialog->isVisible()) { // refused
                    dialog->Item<QPushButton>(DialogResult::Cancel)->click();
                }
            });
            sheet->ApplyButton()->click();
            // A second editor only reads what it shows for A's offset and then cancels.
            AnswerNextModal([&shown](QWidget* editor) {
                auto* dialog = dynamic_cast<CBankValuesDlg*>(editor);
                ASSERT_NE(dialog, nullptr);
                shown = dialog->Item<QLineEdit>(CBankValuesDlg::OffsetIds[0])->text();
                dialog->Item<QPushButton>(DialogResult::Cancel)->click();
            });
            sheet->ApplyButton()->click();
            // OK downloads the untouched defaults, which include the zero point of A's active bank
            // 1 (F_A,1,C_OF_F).
            sheet->Item<QPushButton>(DialogResult::Ok)->click();
        });
        EXPECT_EQ(RunDownloadSheet(*gasMonitor, settings, nullptr), DialogResult::Ok);
        const bool refused = std::string(typed) == "1e20";
        ASSERT_EQ(boxes.Shown().size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(boxes.Shown()[0].text,
                      QStringLiteral("Please enter a number between -1e+18 and 1e+18, or n/a for no value."));
        } else {
            EXPECT_EQ(shown, QStringLiteral("2.5000000e+17"));
        }
        // For the refused entry, 'shown' is the editor's text for the unchanged 0.125; in either
        // case the monitor and the stored set must equal that text read as a float.
        const float value = shown.toFloat();
        EXPECT_EQ(std::stof(MonitorParameter("F_A,1,C_OF_F")), value);
        EXPECT_EQ(StoredCurrentSet().channels[0].banks[0].offsetFactor, value);
        // The range message went to the local recorder, so the fixture's sink stays empty.
        EXPECT_TRUE(sink->shown.empty());
    }
}

TEST_F(DownloadSheetTest, AMonitorWithoutCurrentBanksGetsTheSet) {
    CORecBankSet sets;
    const std::string serial = gasMonitor->Setup().serialNumber.Str();
    // Deletes the current set stored during setup, so the download itself has to create one.
    ASSERT_TRUE(sets.OpenBankSet(sets.FindBankSet(BankSetCurrent, serial)));
    sets.Delete();
    sets.Close();
    ASSERT_LT(sets.FindBankSet(BankSetCurrent, serial), 0);
    gasMonitor->GetCalibrationValues().banks[0].offsetFactor = 0.375f;
    DownloadTicked({{0, 0, 0}});
    EXPECT_EQ(StoredCurrentSet().channels[0].banks[0].offsetFactor, 0.375f);
    EXPECT_TRUE(sink->shown.empty());
}

} // namespace
