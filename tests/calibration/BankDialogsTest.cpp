/*
 * Tests the bank upload and download dialogs against the simulated gas monitor, the monitor model
 * and the system database. ModelConnection hands the dialogs the model and its filter-information
 * upload. The fixture reads that information once, saves the model's banks as the current set, and
 * discards the recorded lines, so each test sees only the traffic of its own dialog. Helpers save
 * sets through CORecBankSet, drive CODownloadBanksDlg as a user would, and empty the model's banks
 * before reading them back, so a test can compare the stored set, the model and the monitor. Rows
 * the dialogs would never write are made with plain SQL on a connection of their own.
 */
#include "BankRecordsets.h"
#include "CDatabase.h"
#include "CalibrationMonitorSource.h"
#include "CalibrationResources.h"
#include "CalibrationSequenceSettings.h"
#include "CurrentBanksStore.h"
#include "DataComboBox.h"
#include "DownloadBanksDlg.h"
#include "MonitorLinks.h"
#include "QtTestApplication.h"
#include "SimFault.h"
#include "TaskNames.h"
#include "TransferFixture.h"
#include "UploadBanksDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <map>

namespace {

// The program's monitor connection as the bank dialogs use it: the monitor's identity and its
// one-time filter-information upload, on the real monitor model.
class ModelConnection final : public MonitorFilterInfo, public CalibrationMonitorSource {
public:
    explicit ModelConnection(GasMonitor& monitor) : monitor_(monitor) {}
    // Identity counts as present once the model's setup holds a non-empty serial number, which
    // SetUp's filter-information read provides; IsIdentified below answers true in every case.
    bool HasMonitorIdentity() const override { return !monitor_.Setup().serialNumber.View().empty(); }
    // The free function does the work on the model; done_ belongs to this object, so a freshly
    // made ModelConnection starts with its own empty record of retrievals.
    bool RetrieveFilterInfo() override { return ::RetrieveFilterInfo(monitor_, done_); }
    MonitorSetup GetSetup() const override { return monitor_.GetSetup(); }
    bool IsIdentified() const override { return true; }
    const GasMonitorModel& Model() const override { return monitor_; }

private:
    GasMonitor& monitor_;
    // Record kept per connection object; ReadBack and the all-banks upload test make new
    // connections to start from an empty record.
    TransactionRetrievals done_;
};

using Lines = std::vector<std::string>;

// The lines that write or read calibration parameters ("C_P ..." and "C_P? ...").
Lines ParameterLines(const Lines& lines) {
    // The prefix "C_P" matches writes and queries alike. The input order is kept, so a caller can
    // compare the exact sequence of keys sent.
    Lines found;
    for (const std::string& line : lines) {
        if (line.starts_with("C_P")) {
            found.push_back(line);
        }
    }
    return found;
}

// The monitor's banks as read into the model after the filter information is read back.
class BankDialogsTest : public TransferFixture {
protected:
    // The order matters: the connection must exist before the settings are pointed at it. The
    // filter information must be in the model before its banks are saved as the current set and
    // before the serial number is read. TakeLines runs last so no test counts this setup traffic.
    void SetUp() override {
        TransferFixture::SetUp();
        connection = std::make_unique<ModelConnection>(*gasMonitor);
        settings.SetMonitor(connection.get());
        ASSERT_TRUE(connection->RetrieveFilterInfo());
        ASSERT_TRUE(SaveCurrentBanks(*gasMonitor));
        serial = gasMonitor->Setup().serialNumber.Str();
        TakeLines();
    }

    // Saves the setup as a new set of the type; for a one-bank set only that bank.
    std::int32_t SaveSet(std::uint8_t type, const std::string& description, const MonitorSetup& setup,
                         int filter = -1, int bank = -1) {
        // filter and bank stay -1 for an all-banks set; a one-bank set passes the filter index
        // (WaterFilterIndex for W) and the bank index, both counted from 0.
        CORecBankSet sets;
        sets.SetBankSetSetup(setup);
        // EXPECT rather than ASSERT, because the helper returns a value; on failure the test goes
        // on with whatever set is highest.
        EXPECT_TRUE(sets.SaveUploadedBanks(type, description, filter, bank, *connection));
        // The new set is taken to be the one with the highest ID.
        return LastSetId();
    }

    // The highest set ID: the set saved last.
    static std::int32_t LastSetId() {
        CORecBankSet sets;
        // With no sets stored the loop never runs and the result stays -1.
        std::int32_t last = -1;
        sets.Open(CRecordset::snapshot);
        for (; !sets.IsEOF(); sets.MoveNext()) {
            last = std::max(last, sets.m_ID);
        }
        return last;
    }

    // The banks stored under the set.
    static MonitorSetup StoredSet(std::int32_t id) {
        CORecBankSet sets;
        sets.LoadBankSet(id);
        return sets.BankSetSetup();
    }

    MonitorSetup StoredCurrentSet() {
        CORecBankSet sets;
        // The current set is found by its type and this monitor's serial number, so sets saved for
        // another serial are never read here.
        return StoredSet(sets.FindBankSet(BankSetCurrent, serial));
    }

    // Empties the model's banks and reads them back from the monitor.
    MonitorSetup ReadBack() {
        // Emptying the banks first means any bank value found afterwards came from the monitor and
        // was not left over in the model.
        MonitorSetup emptied = gasMonitor->GetSetup();
        for (FilterChannel& channel : emptied.channels) {
            channel.banks = {};
        }
        gasMonitor->SetSetup(emptied);
        // A new connection, whose record of retrievals is empty, so the filter information is
        // fetched again.
        ModelConnection fresh(*gasMonitor);
        EXPECT_TRUE(fresh.RetrieveFilterInfo());
        // The read-back queries are discarded so later ParameterLines checks see only a dialog's
        // own lines.
        TakeLines();
        return gasMonitor->GetSetup();
    }

    // Runs the download dialog on the listed set with the id, as the user would: the type, the
    // kinds of a single bank, the set selected, OK. Gives what the dialog tells it downloaded.
    QString Download(std::int32_t setId, bool single, std::array<bool, 3> kinds = {true, true, true}) {
        CODownloadBanksDlg dialog(*gasMonitor, settings);
        dialog.EnsureCreated();
        // The bank mode is chosen before the kinds are set, because the mode decides which sets
        // the list shows and which kind boxes are enabled (see TheListsShowTheSetsOfTheirType).
        dialog.Item<QRadioButton>(single ? CODownloadBanksDlg::SingleBank : CODownloadBanksDlg::AllBanks)
            ->click();
        // kinds is indexed in this order: {zero point, humidity, gas span}. For example {true,
        // false, true} sends the zero-point and span values but not the humidity ones.
        const int kindIds[] = {CODownloadBanksDlg::ZeroPoint, CODownloadBanksDlg::Humidity,
                               CODownloadBanksDlg::GasSpan};
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            dialog.Item<QCheckBox>(kindIds[i])->setChecked(kinds[i]);
        }
        auto* list = dialog.Item<QListWidget>(CODownloadBanksDlg::SetList);
        // Rows are matched on the set ID stored under Qt::UserRole, not on their text; if no row
        // matches, no row is selected and the check below fails.
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toInt() == setId) {
                list->setCurrentRow(row);
            }
        }
        EXPECT_NE(list->currentItem(), nullptr) << "set " << setId << " not listed";
        // Button 1 is the dialog's OK; the dialog runs its download, or its refusal, inside this
        // click.
        dialog.Item<QPushButton>(1)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Empty when the dialog refused or failed; the tests rely on isEmpty() for that.
        return dialog.DoneText();
    }

    std::unique_ptr<ModelConnection> connection;
    CalibrationSequenceSettings settings;
    std::string serial;
};

// 7 May 2001, noon, local time.
std::time_t SeventhOfMay2001() {
    // 12 × 3600 = 43200 seconds after the day's start. The upload dialog takes this function as
    // its clock, which keeps the description prefix fixed.
    return Day(2001, 5, 7).time + 12 * 3600;
}

void Choose(CDataComboBox* combo, int data) {
    // SelectData looks the item up by its data and gives a negative index when none matches; the
    // ASSERT then ends only this helper, not the test.
    const int index = combo->SelectData(data);
    ASSERT_GE(index, 0);
    // Choosing programmatically does not emit QComboBox::activated, which Qt emits only on user
    // interaction, so it is emitted by hand to run the dialog's handlers.
    emit combo->activated(index);
}

TEST_F(BankDialogsTest, ASingleBankUploadIsDescribedAndStoredAlone) {
    // The simulator's filter B, bank 2 gets values the model lacks, so the stored set can show
    // they were read from the monitor.
    monitor.WithState([](MonitorState& s) {
        s.parameters["F_B,2,G_N"] = "CO";
        s.parameters["F_B,2,C_OF_F"] = "0.5";
    });
    // The model's gas name is changed too, because the bank combo's text comes from the model
    // before any upload ("2: CO" below).
    gasMonitor->Bank(1, 1).gasName.Assign("CO");
    // Filter B's active bank is bank index 3; the bank combo must start on it when B is chosen.
    settings.SetActiveBank(1, 3);
    COUploadBanksDlg dialog(*gasMonitor, *connection, settings, nullptr, SeventhOfMay2001);
    dialog.EnsureCreated();
    auto* description = dialog.Item<QLineEdit>(COUploadBanksDlg::Description);
    auto* filters = dynamic_cast<CDataComboBox*>(dialog.Item(COUploadBanksDlg::FilterCombo));
    auto* banks = dynamic_cast<CDataComboBox*>(dialog.Item(COUploadBanksDlg::BankCombo));
    // All banks is the default, so the description holds only the clock's prefix.
    EXPECT_EQ(description->text(), "07-05-01: ");
    EXPECT_FALSE(filters->isEnabled());
    // Installed filters only, then W.
    QStringList filterItems;
    for (int i = 0; i < filters->count(); ++i) {
        filterItems << filters->itemText(i);
    }
    EXPECT_EQ(filterItems, (QStringList{"A: UA0936", "B: UA0984", "C: UA1022", "D: UA1053", "W: WF0815"}));

    dialog.Item<QRadioButton>(COUploadBanksDlg::SingleBank)->click();
    EXPECT_TRUE(filters->isEnabled());
    // Switching to a single bank selects filter A, bank 1, and appends them to the prefix.
    EXPECT_EQ(description->text(), "07-05-01:  A: UA0936, 1: CO2");
    // Combo data are filter indices: 1 is B, 5 is W.
    Choose(filters, 1);
    EXPECT_EQ(banks->GetSelData(), 3); // the filter's active bank
    EXPECT_EQ(banks->itemText(1), "2: CO");
    Choose(banks, 1);
    EXPECT_EQ(description->text(), "07-05-01:  B: UA0984, 2: CO");
    Choose(filters, 5);
    // The water filter has one bank only.
    EXPECT_EQ(banks->count(), 1);
    EXPECT_EQ(description->text(), "07-05-01:  W: WF0815, 1: Water Vapour");
    dialog.Item<QRadioButton>(COUploadBanksDlg::AllBanks)->click();
    // Back to all banks, the bank part is removed and the bank combo is disabled.
    EXPECT_EQ(description->text(), "07-05-01: ");
    EXPECT_FALSE(banks->isEnabled());

    dialog.Item<QRadioButton>(COUploadBanksDlg::SingleBank)->click();
    Choose(filters, 1);
    Choose(banks, 1);
    // A typed description replaces the generated one and is what gets stored.
    description->setText("B2 after service");
    dialog.Item<QPushButton>(1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.DoneText(), QStringLiteral("Filter B, bank 2 uploaded from the gas monitor"));

    // Bank 2 of B was read from the monitor, stored alone in a new set and in the current set.
    for (const std::string& line : ParameterLines(TakeLines())) {
        // Every parameter line is a query of B, bank 2: the single-bank upload reads that bank
        // alone.
        EXPECT_TRUE(line.starts_with("C_P? F_B,2,")) << line;
    }
    EXPECT_EQ(gasMonitor->Bank(1, 1).offsetFactor, 0.5f);
    CORecBankSet sets;
    const std::vector<BankSetListEntry> uploads = sets.ReadBankSetList(BankSetOneBank, serial);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].description, "B2 after service");
    CORecBank bankRows;
    int filter = -1;
    int bank = -1;
    FilterBank stored;
    ASSERT_TRUE(bankRows.LoadBankOfSet(uploads[0].id, filter, bank, stored));
    EXPECT_EQ(std::make_pair(filter, bank), std::make_pair(1, 1));
    EXPECT_EQ(stored.offsetFactor, 0.5f);
    // The set holds only the uploaded bank; A, bank 1 is not stored under it.
    EXPECT_FALSE(bankRows.SeekBank(uploads[0].id, 0, 0));
    // The uploaded bank also reaches the stored current set, at index [1][1].
    EXPECT_EQ(StoredCurrentSet().channels[1].banks[1].offsetFactor, 0.5f);
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(BankDialogsTest, AnAllBanksUploadReadsTheMonitorOnceAndStoresEveryBank) {
    monitor.WithState([](MonitorState& s) { s.parameters["F_C,3,C_OF_F"] = "0.25"; });
    // A new connection with nothing retrieved yet, so the dialog itself must read the monitor; the
    // parameter lines below prove it did.
    ModelConnection firstRun(*gasMonitor); // nothing read yet in this run
    COUploadBanksDlg dialog(*gasMonitor, firstRun, settings);
    dialog.EnsureCreated();
    dialog.Item<QLineEdit>(COUploadBanksDlg::Description)->setText("Before service");
    dialog.Item<QPushButton>(1)->click();
    EXPECT_FALSE(ParameterLines(TakeLines()).empty());

    CORecBankSet sets;
    const std::vector<BankSetListEntry> uploads = sets.ReadBankSetList(BankSetUploaded, serial);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].description, "Before service");
    // Index [2][2] is C, bank 3, whose simulated value was set above; A, bank 1's gas name shows
    // the other banks were stored as well.
    EXPECT_EQ(StoredSet(uploads[0].id).channels[2].banks[2].offsetFactor, 0.25f);
    EXPECT_EQ(StoredSet(uploads[0].id).channels[0].banks[0].gasName.Str(), "CO2");
    EXPECT_EQ(StoredCurrentSet().channels[2].banks[2].offsetFactor, 0.25f);
}

TEST_F(BankDialogsTest, TheListsShowTheSetsOfTheirType) {
    const MonitorSetup setup = gasMonitor->GetSetup();
    MonitorSetup other = setup;
    other.serialNumber.Assign("OTHER1");
    // Five sets of three types and two serial numbers; each list must pick only its own.
    SaveSet(BankSetUploaded, "all one", setup);
    SaveSet(BankSetOneBank, "bank one", setup, 0, 0);
    SaveSet(BankSetInitial, "initial", setup);
    SaveSet(BankSetUploaded, "other monitor", other);
    SaveSet(BankSetOneBank, "bank two", setup, 5, 0);
    CODownloadBanksDlg dialog(*gasMonitor, settings);
    dialog.EnsureCreated();
    const auto listed = [&] {
        QStringList texts;
        auto* list = dialog.Item<QListWidget>(CODownloadBanksDlg::SetList);
        for (int row = 0; row < list->count(); ++row) {
            texts << list->item(row)->text();
        }
        return texts;
    };
    // All banks lists the uploaded and initial sets of this serial only; "other monitor" is left
    // out because of its serial.
    EXPECT_EQ(listed(), (QStringList{"all one", "initial"}));
    // Humidity can be chosen only for a single bank.
    EXPECT_FALSE(dialog.Item<QCheckBox>(CODownloadBanksDlg::Humidity)->isEnabled());
    dialog.Item<QRadioButton>(CODownloadBanksDlg::SingleBank)->click();
    EXPECT_EQ(listed(), (QStringList{"bank one", "bank two"}));
    EXPECT_TRUE(dialog.Item<QCheckBox>(CODownloadBanksDlg::Humidity)->isEnabled());

    // OK without a selection asks for one and keeps the dialog.
    dialog.Item<QPushButton>(1)->click();
    // Only the message is shown; the dialog's result stays 0, so it was not accepted.
    EXPECT_EQ(sink->Ids(), std::vector<int>{139});
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(BankDialogsTest, AllStoredBanksReachTheMonitorAndTheWorkingValues) {
    MonitorSetup setup = gasMonitor->GetSetup();
    setup.channels[0].banks[2].spanFactor1 = 2.5f;
    setup.channels[2].banks[4].humidityFactor = 0.125f;
    setup.water.calibration.offsetFactor = 0.75f;
    const std::int32_t id = SaveSet(BankSetUploaded, "service", setup);
    // With A's active bank set to index 2, A's working values come from that bank.
    settings.SetActiveBank(0, 2);
    // The model differs from the set before the download, so 2.5 below can only come from the set.
    gasMonitor->Bank(0, 2).spanFactor1 = 9.0f; // the model differs from the set until the download

    EXPECT_EQ(Download(id, false), QStringLiteral("All banks downloaded to the gas monitor"));
    EXPECT_TRUE(sink->shown.empty());
    // banks[0] of the working values is filter A, fed from its active bank.
    EXPECT_EQ(gasMonitor->GetCalibrationValues().banks[0].spanFactor1, 2.5f);
    EXPECT_EQ(StoredCurrentSet().channels[2].banks[4].humidityFactor, 0.125f);
    // Reading back proves the values reached the monitor itself, not only the model and the
    // database.
    const MonitorSetup monitorBanks = ReadBack();
    EXPECT_FLOAT_EQ(monitorBanks.channels[0].banks[2].spanFactor1, 2.5f);
    EXPECT_FLOAT_EQ(monitorBanks.channels[2].banks[4].humidityFactor, 0.125f);
    EXPECT_FLOAT_EQ(monitorBanks.water.calibration.offsetFactor, 0.75f);
}

TEST_F(BankDialogsTest, ASetOfOtherOpticalFiltersIsBlankedOrLeftAlone) {
    MonitorSetup setup = gasMonitor->GetSetup();
    // The stored filter C carries another UA number than the installed one; the model's number
    // stays "1022" both times below.
    setup.channels[2].uaNumber.Assign("9999"); // filter C was another one then
    setup.channels[2].banks[0].offsetFactor = 0.5f;
    // A's cross factor at index 2 is against C; index 1 is the control that must survive.
    setup.channels[0].banks[0].crossFactors[2] = 0.25f;
    setup.channels[0].banks[0].crossFactors[1] = 0.125f;
    setup.channels[0].banks[0].spanFactor1 = 3.0f;
    const std::int32_t id = SaveSet(BankSetUploaded, "old filters", setup);

    // No: nothing changes anywhere.
    const MonitorSetup before = gasMonitor->GetSetup();
    const MonitorSetup currentBefore = StoredCurrentSet();
    sink->answer = MessageAnswer::No;
    Download(id, false);
    // The question is asked once; No sends nothing and changes neither the model nor the current
    // set.
    EXPECT_EQ(sink->Ids(), std::vector<int>{224});
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(gasMonitor->Setup().channels[0].banks[0].spanFactor1, before.channels[0].banks[0].spanFactor1);
    EXPECT_EQ(gasMonitor->Setup().channels[2].uaNumber.Str(), "1022");
    EXPECT_EQ(StoredCurrentSet().channels[0].banks[0].spanFactor1,
              currentBefore.channels[0].banks[0].spanFactor1);

    // Yes: filter C's banks are blanked, so are the other banks' factors against it.
    sink->answer = MessageAnswer::Yes;
    Download(id, false);
    const MonitorSetup& model = gasMonitor->Setup();
    EXPECT_EQ(model.channels[2].uaNumber.Str(), "1022");
    for (const FilterBank& bank : model.channels[2].banks) {
        EXPECT_EQ(bank.gasName.Str(), "_");
        EXPECT_EQ(bank.offsetFactor, NoValue);
        // Blanked banks have molecular weight 1.0 and no zero date, besides NoValue factors and
        // the "_" name.
        EXPECT_EQ(bank.molecularWeight, 1.0f);
        EXPECT_FALSE(bank.zeroDate.IsSet());
    }
    // Only the cross factor against the replaced filter is blanked; the rest of A's bank arrives
    // as stored.
    EXPECT_EQ(model.channels[0].banks[0].crossFactors[2], NoValue);
    EXPECT_EQ(model.channels[0].banks[0].crossFactors[1], 0.125f);
    EXPECT_EQ(model.channels[0].banks[0].spanFactor1, 3.0f);
    const MonitorSetup monitorBanks = ReadBack();
    EXPECT_EQ(monitorBanks.channels[2].banks[0].offsetFactor, NoValue);
    EXPECT_EQ(monitorBanks.channels[0].banks[0].crossFactors[2], NoValue);
    EXPECT_FLOAT_EQ(monitorBanks.channels[0].banks[0].spanFactor1, 3.0f);
    EXPECT_EQ(StoredCurrentSet().channels[2].banks[0].offsetFactor, NoValue);
}

TEST_F(BankDialogsTest, ASingleStoredBankSendsTheCheckedKinds) {
    const FilterBank monitorBank = gasMonitor->Bank(1, 1);
    MonitorSetup setup = gasMonitor->GetSetup();
    FilterBank& bank = setup.channels[1].banks[1];
    bank.gasName.Assign("CO");
    bank.molecularWeight = 28.01f;
    bank.offsetFactor = 0.5f;
    bank.zeroDate = Day(2026, 12, 1);
    bank.humidityFactor = 0.25f;
    bank.spanFactor1 = 2.0f;
    // A single bank saved at B, bank index 1, with values differing from the monitor's.
    const std::int32_t id = SaveSet(BankSetOneBank, "B2", setup, 1, 1);
    settings.SetActiveBank(1, 1);

    EXPECT_EQ(Download(id, true, {true, false, true}),
              QStringLiteral("Filter B, bank 2 downloaded to the gas monitor"));
    Lines keys;
    for (const std::string& line : ParameterLines(TakeLines())) {
        // Cutting at the last comma drops the value, leaving command and key, so the comparison
        // does not depend on how numbers are formatted.
        keys.push_back(line.substr(0, line.rfind(',')));
    }
    // Humidity is unchecked, so no humidity key is sent; gas name and molecular weight go with the
    // checked kinds.
    EXPECT_EQ(keys, (Lines{"C_P F_B,2,C_OF_F", "C_P F_B,2,C_OF_D", "C_P F_B,2,C_CO_T", "C_P F_B,2,C_CO_F_1",
                           "C_P F_B,2,C_CO_F_2", "C_P F_B,2,G_N", "C_P F_B,2,C_CO_C_L", "C_P F_B,2,C_CO_C_H",
                           "C_P F_B,2,G_W", "C_P F_B,2,C_CO_D", "C_P F_B,2,C_CR_F_A", "C_P F_B,2,C_CR_F_C",
                           "C_P F_B,2,C_CR_F_D", "C_P F_B,2,C_CR_F_E", "C_P F_B,2,C_CR_D"}));
    EXPECT_EQ(gasMonitor->GetCalibrationValues().banks[1].offsetFactor, 0.5f);
    EXPECT_EQ(StoredCurrentSet().channels[1].banks[1].spanFactor1, 2.0f);
    const FilterBank readBack = ReadBack().channels[1].banks[1];
    EXPECT_EQ(readBack.gasName.Str(), "CO");
    EXPECT_FLOAT_EQ(readBack.offsetFactor, 0.5f);
    EXPECT_FLOAT_EQ(readBack.spanFactor1, 2.0f);
    // The humidity factor on the monitor is the one it held before the download.
    EXPECT_EQ(readBack.humidityFactor, monitorBank.humidityFactor);
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(BankDialogsTest, SingleBanksThatCannotGoAreRefusedWithoutSending) {
    MonitorSetup changedFilter = gasMonitor->GetSetup();
    changedFilter.channels[0].uaNumber.Assign("7777");
    struct Case {
        const char* what;
        std::int32_t setId;
        std::array<bool, 3> kinds;
        int message;
    };
    // Sets are saved while the list is built; each case must be refused with its message ID and
    // without a line sent.
    const std::vector<Case> cases{
        {"water with humidity only",
         SaveSet(BankSetOneBank, "W", gasMonitor->GetSetup(), 5, 0),
         {false, true, false},
         229},
        {"gas bank with nothing",
         SaveSet(BankSetOneBank, "A1", gasMonitor->GetSetup(), 0, 0),
         {false, false, false},
         229},
        {"filter changed", SaveSet(BankSetOneBank, "A2", changedFilter, 0, 1), {true, true, true}, 225},
    };
    const MonitorSetup before = StoredCurrentSet();
    for (const Case& c : cases) {
        // Messages are cleared per case so each compares only its own.
        sink->shown.clear();
        EXPECT_TRUE(Download(c.setId, true, c.kinds).isEmpty()) << c.what;
        EXPECT_EQ(sink->Ids(), std::vector<int>{c.message}) << c.what;
        EXPECT_TRUE(ParameterLines(TakeLines()).empty()) << c.what;
    }
    // The refusals leave the stored current set as it was.
    EXPECT_EQ(StoredCurrentSet().channels[0].banks[1].offsetFactor, before.channels[0].banks[1].offsetFactor);
}

// A one-bank set whose [Bank] row names a filter or bank that does not exist is refused by name;
// nothing is sent and nothing changes.
TEST_F(BankDialogsTest, ADamagedSingleBankRowIsRefused) {
    const MonitorSetup model = gasMonitor->GetSetup();
    const MonitorSetup current = StoredCurrentSet();
    const struct {
        int filter;
        int bank;
    } damaged[] = {{9, 1}, {-1, 0}, {1, 5}, {2, -3}, {5, 2}};
    for (const auto& row : damaged) {
        // A new set each round, since the previous round rewrote its only row.
        const std::int32_t id = SaveSet(BankSetOneBank, "damaged", gasMonitor->GetSetup(), 1, 1);
        {
            CORecBank banks;
            // The row is first found at the position it was saved with, B bank 2, then given the
            // damaged position.
            ASSERT_TRUE(banks.SeekBank(id, 1, 1));
            banks.Edit();
            banks.m_Filter = static_cast<std::int16_t>(row.filter);
            banks.m_Bank = static_cast<std::int16_t>(row.bank);
            // The recordset ends with its block, before the dialog opens the set.
            banks.Update();
        }
        sink->shown.clear();
        Download(id, true);
        ASSERT_EQ(sink->shown.size(), 1u) << row.filter << "," << row.bank;
        // The message quotes the stored numbers as they are, negatives too, e.g. "(Filter -1, Bank
        // 0)".
        EXPECT_EQ(sink->shown[0].text, "Unable to download single bank\nThe stored bank is damaged (Filter " +
                                           std::to_string(row.filter) + ", Bank " + std::to_string(row.bank) +
                                           ")");
        EXPECT_TRUE(ParameterLines(TakeLines()).empty());
    }
    // After all five refusals the model and the current set still hold their values.
    EXPECT_EQ(gasMonitor->Setup().channels[1].banks[1].spanFactor1, model.channels[1].banks[1].spanFactor1);
    EXPECT_EQ(StoredCurrentSet().channels[1].banks[1].offsetFactor,
              current.channels[1].banks[1].offsetFactor);
}

// Changes a stored bank row through a connection of its own, as a user with a database tool would.
void DamageBankRow(std::int32_t setId, int filter, int bank, const std::string& assignments) {
    CDatabase database;
    // A connection of its own, apart from the recordsets, as a separate database tool would use.
    database.Open(ConnectString(SystemDatabaseName));
    const long changed = database.ExecuteSQL(
        "UPDATE [Bank] SET " + assignments + " WHERE [ID] = " + std::to_string(setId) +
        " AND [Filter] = " + std::to_string(filter) + " AND [Bank] = " + std::to_string(bank));
    // ExecuteSQL gives the number of rows changed; exactly one is required, so a key that matches
    // nothing fails at once.
    ASSERT_EQ(changed, 1) << assignments;
}

std::map<std::string, std::string, std::less<>> SimulatedParameters(SimulatedMonitor& monitor) {
    std::map<std::string, std::string, std::less<>> parameters;
    // The parameters are copied inside WithState, so the copy is made while the simulator holds
    // its state.
    monitor.WithState([&parameters](MonitorState& s) { parameters = s.parameters; });
    return parameters;
}

// A stored bank row with a value the bank dialogs would not take (a text or nothing where a
// number belongs, a date that is none, a molecular weight outside 0.01-1000 g/mol) is refused on
// every download of stored banks, naming the bank; nothing reaches the monitor and nothing changes.
TEST_F(BankDialogsTest, ADamagedStoredBankIsNeverSent) {
    const MonitorSetup setup = gasMonitor->GetSetup();
    enum class Path { SingleBank, AllBanks, InitialSet };
    struct Case {
        Path path;
        int filter;
        int bank;
        std::string assignments;
        std::string named;
    };
    // Each case damages one row of a freshly saved set and names the bank the refusal must quote,
    // filter letter and bank counted from 1, e.g. filter 2, bank 3 is "Filter C, Bank 4".
    const std::vector<Case> cases{
        {Path::SingleBank, 1, 1, "[ConcOffset] = 'garbage', [MW] = -5, [GasName] = NULL", "Filter B, Bank 2"},
        {Path::SingleBank, 1, 1, "[HumiGain] = NULL", "Filter B, Bank 2"},
        {Path::SingleBank, 1, 1, "[MW] = 0.009", "Filter B, Bank 2"},
        {Path::SingleBank, 1, 1, "[Cross3] = '0.5x'", "Filter B, Bank 2"},
        {Path::SingleBank, 1, 1, "[ZeroDate] = 'yesterday'", "Filter B, Bank 2"},
        {Path::SingleBank, WaterFilterIndex, 0, "[SpanLow] = 'none'", "Filter W, Bank 1"},
        {Path::AllBanks, 2, 3, "[MW] = 1000.5", "Filter C, Bank 4"},
        {Path::AllBanks, 0, 0, "[TwoPoint] = 'Y'", "Filter A, Bank 1"},
        {Path::AllBanks, 4, 4, "[Cross2] = 1e39", "Filter E, Bank 5"},
        {Path::AllBanks, WaterFilterIndex, 0, "[ConcOffset] = NULL", "Filter W, Bank 1"},
        {Path::InitialSet, 3, 2, "[SpanHigh] = 'garbage'", "Filter D, Bank 3"},
    };
    // The simulator's parameters before any case; each refusal must leave them equal.
    const auto parametersBefore = SimulatedParameters(monitor);
    const MonitorSetup currentBefore = StoredCurrentSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignments);
        const bool single = c.path == Path::SingleBank;
        // Single cases save a one-bank set at the damaged position; the others save a whole set of
        // uploaded or initial type.
        const std::int32_t id =
            single ? SaveSet(BankSetOneBank, "one", setup, c.filter, c.bank)
                   : SaveSet(c.path == Path::AllBanks ? BankSetUploaded : BankSetInitial, "all", setup);
        DamageBankRow(id, c.filter, c.bank, c.assignments);
        sink->shown.clear();
        // Download selects the all-banks or single-bank mode from the set type, matching the list
        // it searches.
        EXPECT_TRUE(Download(id, single).isEmpty());
        ASSERT_EQ(sink->shown.size(), 1u);
        EXPECT_EQ(sink->shown[0].text,
                  std::string(single ? "Unable to download single bank" : "Unable to download all banks") +
                      "\nThe stored bank is damaged (" + c.named + ")");
        EXPECT_TRUE(ParameterLines(TakeLines()).empty());
        // Comparing all simulator parameters proves nothing reached the monitor, not even
        // unrecorded lines.
        EXPECT_EQ(SimulatedParameters(monitor), parametersBefore);
    }
    // The monitor's banks as it was made: bank 2 of B still holds methane with its own values.
    const auto parameters = SimulatedParameters(monitor);
    EXPECT_EQ(parameters.at("F_B,2,G_N"), "CH4");
    EXPECT_EQ(parameters.at("F_B,2,G_W"), "16.04");
    EXPECT_EQ(parameters.at("F_B,2,C_OF_F"), "0.02");
    EXPECT_EQ(parameters.at("F_C,4,G_W"), "44.01");
    const MonitorSetup& model = gasMonitor->Setup();
    // The model keeps the molecular weights of both damaged positions.
    EXPECT_EQ(model.channels[1].banks[1].molecularWeight, setup.channels[1].banks[1].molecularWeight);
    EXPECT_EQ(model.channels[2].banks[3].molecularWeight, setup.channels[2].banks[3].molecularWeight);
    EXPECT_EQ(StoredCurrentSet().channels[1].banks[1].offsetFactor,
              currentBefore.channels[1].banks[1].offsetFactor);
}

// What the dialogs take is sent: an empty gas name (an unused bank) and the limits of the
// molecular weight.
TEST_F(BankDialogsTest, AStoredBankWithinTheDialogsLimitsIsSent) {
    const struct {
        const char* assignments;
        const char* gasName;
        float molecularWeight;
    } cases[] = {
        {"[GasName] = NULL, [MW] = 1000", "", 1000.0f},
        {"[GasName] = '', [MW] = 0.01", "", 0.01f},
        {"[GasName] = 'Ethane', [MW] = 30.07", "Ethane", 30.07f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignments);
        // A fresh set each round, since the previous one was rewritten.
        const std::int32_t id = SaveSet(BankSetOneBank, "B2", gasMonitor->GetSetup(), 1, 1);
        DamageBankRow(id, 1, 1, c.assignments);
        sink->shown.clear();
        // Only gas span is checked, yet the gas name and molecular weight still reach the monitor,
        // as the read-back shows.
        EXPECT_EQ(Download(id, true, {false, false, true}),
                  QStringLiteral("Filter B, bank 2 downloaded to the gas monitor"));
        EXPECT_TRUE(sink->shown.empty());
        const FilterBank readBack = ReadBack().channels[1].banks[1];
        EXPECT_EQ(readBack.gasName.Str(), c.gasName);
        EXPECT_FLOAT_EQ(readBack.molecularWeight, c.molecularWeight);
    }
}

TEST_F(BankDialogsTest, AFailedUploadSavesNothing) {
    const MonitorSetup before = gasMonitor->GetSetup();
    const MonitorSetup currentBefore = StoredCurrentSet();
    monitor.WithState([](MonitorState& s) { s.parameters["F_B,2,C_OF_F"] = "0.5"; });
    // The monitor's replies turn to garbage from the start of the bank on.
    monitor.InjectFault(SimFault::GarbageText("#?#\r\n", -1));
    // Short timeouts keep the failing reads from holding the test up.
    TransferFixture::serial.SetTimeouts(100, 100); // each try gives up soon
    COUploadBanksDlg dialog(*gasMonitor, *connection, settings, nullptr, SeventhOfMay2001);
    dialog.EnsureCreated();
    dialog.Item<QRadioButton>(COUploadBanksDlg::SingleBank)->click();
    Choose(dynamic_cast<CDataComboBox*>(dialog.Item(COUploadBanksDlg::FilterCombo)), 1);
    Choose(dynamic_cast<CDataComboBox*>(dialog.Item(COUploadBanksDlg::BankCombo)), 1);
    dialog.Item<QPushButton>(1)->click();
    // The upload ran within the click, so the fault can be cleared now.
    monitor.ClearFaults();
    ASSERT_FALSE(sink->shown.empty());
    // The last message must say that nothing was saved.
    EXPECT_NE(sink->shown.back().text.find("Nothing was saved"), std::string::npos);
    EXPECT_TRUE(dialog.DoneText().isEmpty());
    CORecBankSet sets;
    // No one-bank set was stored, and the model and the current set keep their earlier values
    // below.
    EXPECT_TRUE(sets.ReadBankSetList(BankSetOneBank, serial).empty());
    EXPECT_EQ(gasMonitor->Bank(1, 1).offsetFactor, before.channels[1].banks[1].offsetFactor);
    EXPECT_EQ(StoredCurrentSet().channels[1].banks[1].offsetFactor,
              currentBefore.channels[1].banks[1].offsetFactor);
}

TEST_F(BankDialogsTest, ASingleWaterBankSendsOnlyTheTickedFactor) {
    MonitorSetup setup = gasMonitor->GetSetup();
    setup.water.calibration.offsetFactor = 0.25f;
    setup.water.calibration.spanFactor = 3.5f;
    const float spanBefore = gasMonitor->Water().calibration.spanFactor;
    // A one-bank set of the water filter, bank index 0.
    const std::int32_t id = SaveSet(BankSetOneBank, "W", setup, WaterFilterIndex, 0);
    // Only the zero-point kind is checked, so the stored span of 3.5 must not go.
    Download(id, true, {true, false, false});
    EXPECT_TRUE(sink->shown.empty());
    for (const std::string& line : ParameterLines(TakeLines())) {
        // Each line sent is a write of a water offset parameter.
        EXPECT_TRUE(line.starts_with("C_P F_W,C_OF_")) << line;
    }
    EXPECT_EQ(gasMonitor->Water().calibration.offsetFactor, 0.25f);
    EXPECT_EQ(gasMonitor->Water().calibration.spanFactor, spanBefore);
    // The current set keeps the old span and takes the new offset, as the model does.
    EXPECT_EQ(StoredCurrentSet().water.calibration.spanFactor, spanBefore);
    EXPECT_EQ(StoredCurrentSet().water.calibration.offsetFactor, 0.25f);
}

// Cancel in the progress of an all-banks download: the communication error the abort gives, then
// that the download was cancelled; the model and the current set keep what they held.
TEST_F(BankDialogsTest, ACancelledDownloadOfAllBanksSaysSo) {
    MonitorSetup setup = gasMonitor->GetSetup();
    setup.channels[2].banks[0].offsetFactor = 0.5f;
    const std::int32_t id = SaveSet(BankSetUploaded, "all", setup);
    const MonitorSetup before = gasMonitor->GetSetup();
    const MonitorSetup currentBefore = StoredCurrentSet();
    bool cancelled = false;
    // The callback finds the progress window's Cancel button by its text and clicks it; cancelled
    // proves a progress window with such a button appeared.
    AnswerNextModal([&cancelled](QWidget* progress) {
        for (auto* button : progress->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Cancel")) {
                button->click();
                cancelled = true;
            }
        }
    });
    EXPECT_TRUE(Download(id, false).isEmpty());
    ASSERT_TRUE(cancelled);
    std::vector<std::string> texts;
    for (const auto& shown : sink->shown) {
        texts.push_back(shown.text);
    }
    // The cancel message is the only text compared.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"The download of the banks was cancelled; some banks may have "
                                        "reached the gas monitor.\nThe stored current banks were left as "
                                        "they were."}));
    // The model and the current set keep C's first bank as it was before the download.
    EXPECT_EQ(gasMonitor->Bank(2, 0).offsetFactor, before.channels[2].banks[0].offsetFactor);
    EXPECT_EQ(StoredCurrentSet().channels[2].banks[0].offsetFactor,
              currentBefore.channels[2].banks[0].offsetFactor);
}

TEST_F(BankDialogsTest, AFailedBankDownloadLeavesTheModelAndTheCurrentSet) {
    MonitorSetup setup = gasMonitor->GetSetup();
    setup.channels[2].banks[0].offsetFactor = 0.5f;
    setup.channels[3].banks[0].offsetFactor = 0.5f;
    const std::int32_t all = SaveSet(BankSetUploaded, "all", setup);
    const std::int32_t one = SaveSet(BankSetOneBank, "C1", setup, 2, 0);
    MonitorSetup partial = setup;
    // Saved as one bank, the set holds A's first bank only.
    const std::int32_t broken = SaveSet(BankSetOneBank, "not a whole set", partial, 0, 0);
    {
        // A set of all banks with a bank missing: nothing goes.
        CORecBankSet sets;
        ASSERT_TRUE(sets.OpenBankSet(broken));
        sets.Edit();
        // Retyped as an uploaded set, it lists as a whole set although one bank is all it holds.
        sets.m_SetType = BankSetUploaded;
        sets.Update();
    }
    const MonitorSetup before = gasMonitor->GetSetup();
    const MonitorSetup currentBefore = StoredCurrentSet();
    const struct {
        const char* what;
        std::int32_t id;
        bool single;
    } cases[] = {{"incomplete set", broken, false}, {"all banks", all, false}, {"single bank", one, true}};
    // The simulator is told to lock C's first bank parameters, so downloads touching them fail.
    monitor.WithState([](MonitorState& s) { s.lockedParameters = "F_C,1,"; });
    for (const auto& c : cases) {
        sink->shown.clear();
        Download(c.id, c.single);
        ASSERT_FALSE(sink->shown.empty()) << c.what;
        // The last message has string ID 0, so its text was built rather than loaded from the
        // string table.
        EXPECT_EQ(sink->shown.back().stringId, 0) << c.what;
        // C's and D's first banks keep their values in the model; D's also in the current set,
        // though only C's were locked.
        EXPECT_EQ(gasMonitor->Bank(2, 0).offsetFactor, before.channels[2].banks[0].offsetFactor) << c.what;
        EXPECT_EQ(gasMonitor->Bank(3, 0).offsetFactor, before.channels[3].banks[0].offsetFactor) << c.what;
        EXPECT_EQ(StoredCurrentSet().channels[3].banks[0].offsetFactor,
                  currentBefore.channels[3].banks[0].offsetFactor)
            << c.what;
    }
}

} // namespace

namespace {

TEST(CalibrationStrings, HoldTheTextsOfTheBankDialogsAndTransfers) {
    const StringTable& strings = CalibrationStrings();
    // Every ID must load a non-empty text from the program's string table.
    for (int id : {134, 139, 161, 171, 204, 205, 212, 218, 224, 225, 229}) {
        EXPECT_FALSE(strings.Load(id).isEmpty()) << id;
    }
    // Message 225 is checked word for word.
    EXPECT_EQ(strings.Load(225), "Unable to download single bank\nThe filter in the gas monitor has changed");
}

} // namespace
