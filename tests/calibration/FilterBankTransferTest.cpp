/*
 * Checks how filter banks and the water filter travel between the model and the simulated monitor.
 * It covers the exact command lines and their order for one bank, the keys each kind flag selects,
 * a download of every bank, an upload of one bank, and a partial failure after which the model,
 * the monitor and the stored current set must agree. The ExpectSame helpers compare field by field
 * and allow for the monitor's six significant digits. ReadBack and ReadBackBank empty the model
 * first, so compared values can only come from the upload. The last test checks the UA-number
 * transaction's command sequence and what it stores.
 */
#include "BankRecordsets.h"
#include "CalibrationCommandBuilder.h"
#include "CalibrationTransactions.h"
#include "CurrentBanksStore.h"
#include "TransferDialogs.h"
#include "TransferFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using Lines = std::vector<std::string>;

void ExpectSameValue(float expected, float actual, const std::string& what) {
    // NoValue is a marker, not a measurement, so it must match exactly on both sides.
    if (expected == NoValue || actual == NoValue) {
        EXPECT_EQ(expected, actual) << what;
    } else {
        // The tolerance is relative: 4.5 allows 4.5e-5, and an expected 0 allows no difference at
        // all.
        EXPECT_NEAR(expected, actual, std::fabs(expected) * 1e-5f) << what;
    }
}

// Every field of two banks, the monitor's six significant digits allowed for.
void ExpectSameBank(const FilterBank& expected, const FilterBank& actual, int ownFilter,
                    const std::string& what) {
    EXPECT_EQ(expected.gasName.Str(), actual.gasName.Str()) << what;
    EXPECT_EQ(expected.twoPointSpan, actual.twoPointSpan) << what;
    ExpectSameValue(expected.molecularWeight, actual.molecularWeight, what + " molecular weight");
    ExpectSameValue(expected.spanFactor1, actual.spanFactor1, what + " span 1");
    ExpectSameValue(expected.spanFactor2, actual.spanFactor2, what + " span 2");
    ExpectSameValue(expected.offsetFactor, actual.offsetFactor, what + " offset");
    ExpectSameValue(expected.concentrationLow, actual.concentrationLow, what + " low");
    ExpectSameValue(expected.concentrationHigh, actual.concentrationHigh, what + " high");
    ExpectSameValue(expected.humidityFactor, actual.humidityFactor, what + " humidity");
    // The bank's cross factor against its own filter is skipped because it is never written or
    // read; filter C writes only the cross keys A, B, D and E.
    for (int other = 0; other < GasFilterCount; ++other) {
        if (other != ownFilter) {
            ExpectSameValue(expected.crossFactors[static_cast<std::size_t>(other)],
                            actual.crossFactors[static_cast<std::size_t>(other)], what + " cross");
        }
    }
    // Dates must match exactly, including unset ones.
    EXPECT_EQ(expected.zeroDate, actual.zeroDate) << what;
    EXPECT_EQ(expected.humidityDate, actual.humidityDate) << what;
    EXPECT_EQ(expected.spanDate, actual.spanDate) << what;
    EXPECT_EQ(expected.crossDate, actual.crossDate) << what;
}

void ExpectSameWater(const WaterCalibration& expected, const WaterCalibration& actual) {
    ExpectSameValue(expected.offsetFactor, actual.offsetFactor, "W offset");
    ExpectSameValue(expected.spanFactor, actual.spanFactor, "W span");
    EXPECT_EQ(expected.zeroDate, actual.zeroDate);
    EXPECT_EQ(expected.spanDate, actual.spanDate);
}

void ExpectSameBanks(const MonitorSetup& expected, const MonitorSetup& actual) {
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            const auto f = static_cast<std::size_t>(filter);
            const auto b = static_cast<std::size_t>(bank);
            ExpectSameBank(expected.channels[f].banks[b], actual.channels[f].banks[b], filter,
                           "filter " + std::to_string(filter) + " bank " + std::to_string(bank));
        }
    }
    ExpectSameWater(expected.water.calibration, actual.water.calibration);
}

// Calculated values of a gas filter's bank, distinct per filter.
FilterBank CalculatedBank(int filter) {
    FilterBank bank;
    // k = filter + 1 makes each filter's values differ: filter C (k = 3) gets span 4.5, second
    // span 0.75 and offset -0.375, as the expected writes below show.
    const float k = static_cast<float>(filter + 1);
    bank.gasName.Assign(filter == 2 ? "N2O" : "CO");
    bank.molecularWeight = 28.01f;
    bank.twoPointSpan = 1;
    bank.spanFactor1 = 1.5f * k;
    bank.spanFactor2 = 0.25f * k;
    bank.offsetFactor = -0.125f * k;
    bank.concentrationLow = 20.0f;
    bank.concentrationHigh = 400.0f;
    bank.humidityFactor = 0.0625f;
    // Index 2 is NoValue; for filter C that is its own cross factor, which is not written.
    bank.crossFactors = {0.5f, 0.75f, NoValue, 1.25f, 2.5f};
    bank.zeroDate = Day(2026, 12, 1);
    bank.humidityDate = Day(2026, 12, 2);
    bank.spanDate = Day(2026, 12, 3);
    // An unset cross date goes out as the underscore placeholder seen in the expected writes.
    bank.crossDate = OptionalTime(); // not calculated
    return bank;
}

class FilterBankTransferTest : public TransferFixture {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        ASSERT_TRUE(UploadFilterInfo());
        // Drops the setup's lines, so each test sees only its own traffic.
        TakeLines();
    }

    // Empties one bank of the model and reads it back from the monitor.
    FilterBank ReadBackBank(int filter, int bank) {
        // The model's bank is emptied first, so the comparison can only pass with values the
        // upload brought back.
        gasMonitor->Bank(filter, bank) = FilterBank();
        BankUploadWaitDialog upload(*gasMonitor, false);
        EXPECT_TRUE(upload.UploadBank(filter, bank));
        // The upload's queries are dropped, so later line checks see only what follows.
        TakeLines();
        return gasMonitor->Bank(filter, bank);
    }

    // Empties the model's banks, reads them back from the monitor and returns them.
    MonitorSetup ReadBack() {
        MonitorSetup emptied = gasMonitor->GetSetup();
        for (FilterChannel& channel : emptied.channels) {
            // Every bank and the water calibration are reset, then the whole filter information is
            // read again from the monitor.
            channel.banks = {};
        }
        emptied.water.calibration = {};
        gasMonitor->SetSetup(emptied);
        EXPECT_TRUE(UploadFilterInfo());
        TakeLines();
        return gasMonitor->GetSetup();
    }

    std::string Parameter(const std::string& key) {
        // A key the monitor never received reads as an empty string, because operator[] inserts
        // it.
        return monitor.WithState([&](MonitorState& s) { return s.parameters[key]; });
    }
};

TEST_F(FilterBankTransferTest, CalculatedValuesOfOneBankGoOutInTheirOrderAndReadBack) {
    gasMonitor->GetCalibrationValues().banks[2] = CalculatedBank(2);
    CalibrationDownloadWaitDialog dialog(*gasMonitor, false);
    // Filter index 2 and bank index 1 give keys that start with F_C,2.
    ASSERT_TRUE(dialog.DownloadCalibrationValues(2, 1, TransferKind::All));
    const Lines expectedWrites{
        "C_P F_C,2,C_OF_F,-3.750000E-01",
        "C_P F_C,2,C_OF_D,\"2026-12-01\"",
        "C_P F_C,2,C_HU_F,6.250000E-02",
        "C_P F_C,2,C_HU_D,\"2026-12-02\"",
        "C_P F_C,2,C_CO_T,Y",
        "C_P F_C,2,C_CO_F_1,4.500000E+00",
        "C_P F_C,2,C_CO_F_2,7.500000E-01",
        "C_P F_C,2,G_N,\"N2O\"",
        "C_P F_C,2,C_CO_C_L,2.000000E+01",
        "C_P F_C,2,C_CO_C_H,4.000000E+02",
        "C_P F_C,2,G_W,28.01",
        "C_P F_C,2,C_CO_D,\"2026-12-03\"",
        "C_P F_C,2,C_CR_F_A,5.000000E-01",
        "C_P F_C,2,C_CR_F_B,7.500000E-01",
        "C_P F_C,2,C_CR_F_D,1.250000E+00",
        "C_P F_C,2,C_CR_F_E,2.500000E+00",
        "C_P F_C,2,C_CR_D,\"__________\"",
    };
    Lines expected;
    // Each write has its own E_C 47 before it, and a single A_M? message check ends the bank.
    for (const std::string& write : expectedWrites) {
        expected.push_back("E_C 47");
        expected.push_back(write);
    }
    expected.push_back("A_M?");
    EXPECT_EQ(TakeLines(), expected);
    // The model's bank takes the downloaded values too.
    ExpectSameBank(CalculatedBank(2), gasMonitor->Bank(2, 1), 2, "model");

    ExpectSameBank(CalculatedBank(2), ReadBackBank(2, 1), 2, "read back");
    EXPECT_TRUE(sink->shown.empty());
}

TEST_F(FilterBankTransferTest, TheKindFlagsChooseTheWrites) {
    CalibrationValues& working = gasMonitor->GetCalibrationValues();
    working.banks[0] = CalculatedBank(0);
    // The first date is the zero date and the second the span date, as the parameter checks at the
    // end show.
    working.water = {2.0f, 0.25f, Day(2026, 11, 30), Day(2026, 12, 4)};
    struct Case {
        int filter, bank, flags;
        Lines writes; // the keys written after "C_P F_x,n," or "C_P F_W,", in order
    };
    const std::vector<Case> cases{
        {0, 0, 0, {}},
        {0, 4, TransferKind::ZeroPoint, {"F_A,5,C_OF_F", "F_A,5,C_OF_D"}},
        {0,
         3,
         TransferKind::Cross,
         {"F_A,4,C_CR_F_B", "F_A,4,C_CR_F_C", "F_A,4,C_CR_F_D", "F_A,4,C_CR_F_E", "F_A,4,C_CR_D"}},
        {5, 0, TransferKind::Humidity | TransferKind::Cross, {}},
        {5,
         0,
         TransferKind::ZeroPoint | TransferKind::Span,
         {"F_W,C_OF_F", "F_W,C_OF_D", "F_W,C_CO_F_1", "F_W,C_CO_D"}},
    };
    // A single dialog serves every case in turn.
    CalibrationDownloadWaitDialog dialog(*gasMonitor, false);
    for (const Case& c : cases) {
        ASSERT_TRUE(dialog.DownloadCalibrationValues(c.filter, c.bank, c.flags));
        Lines keys;
        for (const std::string& line : TakeLines()) {
            if (line.starts_with("C_P ")) {
                // Keeps what lies between 'C_P ' and the last comma: 'C_P F_A,5,C_OF_F,…' gives
                // 'F_A,5,C_OF_F'.
                keys.push_back(line.substr(4, line.rfind(',') - 4));
            } else {
                EXPECT_TRUE(line == "E_C 47" || line == "A_M?") << line;
            }
        }
        // Flags 0 write nothing; Cross on filter A writes B to E and the cross date but not
        // C_CR_F_A; the water filter has no humidity or cross keys, so those flags write nothing
        // for it.
        EXPECT_EQ(keys, c.writes) << c.filter << " " << c.flags;
    }
    // The water filter's new factors went out with their own dates, and read back so.
    EXPECT_EQ(Parameter("F_W,C_OF_D"), "2026-11-30");
    EXPECT_EQ(Parameter("F_W,C_CO_D"), "2026-12-04");
    ExpectSameWater(working.water, ReadBack().water.calibration);
}

TEST_F(FilterBankTransferTest, AllBanksAndTheWaterFilterGoOutBankByBankAndReadBack) {
    MonitorSetup setup = gasMonitor->GetSetup();
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            FilterBank values = CalculatedBank(filter);
            // Bank b gets span 1 + 0.125 × b, so bank index 4 gets 1.5 and the banks of one filter
            // differ.
            values.spanFactor1 = 1.0f + 0.125f * static_cast<float>(bank);
            setup.channels[static_cast<std::size_t>(filter)].banks[static_cast<std::size_t>(bank)] = values;
        }
    }
    // The water filter has no span date, yet all four of its writes still go out.
    setup.water.calibration = {3.0f, 0.5f, Day(2026, 10, 1), OptionalTime()};
    gasMonitor->SetSetup(setup);

    FilterInfoDownloadDialog dialog(*gasMonitor, false);
    ASSERT_TRUE(dialog.DownloadFilterInfo());
    const Lines lines = TakeLines();
    // 25 gas banks of 17 writes, the water filter's 4, each write after its own enabling line, a
    // message check after every bank.
    Lines groups;
    std::string group;
    // Splits the traffic at each A_M?; every other line must be E_C 47 followed by a write, and
    // all writes in a group must share the first write's target.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "A_M?") {
            groups.push_back(group);
            group.clear();
            continue;
        }
        ASSERT_EQ(lines[i], "E_C 47") << i;
        ASSERT_LT(i + 1, lines.size());
        const std::string& write = lines[++i];
        ASSERT_TRUE(write.starts_with("C_P ")) << write;
        // The target is 'F_W' for the water filter and six characters such as 'F_A,1,' for a gas
        // bank.
        const std::string target = write.substr(4, write.starts_with("C_P F_W") ? 3 : 6);
        if (group.empty()) {
            group = target;
        }
        EXPECT_EQ(target, group) << write;
    }
    // Filters A to E with banks 1 to 5 each, then the water filter: the download goes filter by
    // filter and bank by bank.
    Lines expectedGroups;
    for (const char* filter : {"F_A", "F_B", "F_C", "F_D", "F_E"}) {
        for (int bank = 1; bank <= 5; ++bank) {
            expectedGroups.push_back(std::string(filter) + "," + std::to_string(bank) + ",");
        }
    }
    expectedGroups.push_back("F_W");
    EXPECT_EQ(groups, expectedGroups);
    // 25 × 17 + 4 = 429 writes in all.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("C_P "); }),
        25 * 17 + 4);

    ExpectSameBanks(setup, ReadBack());
}

TEST_F(FilterBankTransferTest, AStoredBankGoesBackToTheMonitorAndUploadsIntoTheModel) {
    FilterBank stored = CalculatedBank(3);
    // Filter D bank 5 (indices 3 and 4).
    gasMonitor->Bank(3, 4) = stored;
    BankDownloadWaitDialog download(*gasMonitor, false);
    ASSERT_TRUE(download.DownloadBank(3, 4, TransferKind::All));
    TakeLines();

    // Emptied, so the upload alone must restore every field.
    gasMonitor->Bank(3, 4) = FilterBank();
    BankUploadWaitDialog upload(*gasMonitor, false);
    ASSERT_TRUE(upload.UploadBank(3, 4));
    ExpectSameBank(stored, gasMonitor->Bank(3, 4), 3, "uploaded");
    const Lines lines = TakeLines();
    Lines fields;
    for (const std::string& line : lines) {
        // Each field is read with its own C_P? query; cutting the 11 characters 'C_P? F_D,5,'
        // leaves the field name.
        ASSERT_TRUE(line.starts_with("C_P? F_D,5,") || line == "A_M?") << line;
        if (line != "A_M?") {
            fields.push_back(line.substr(11));
        }
    }
    // Reads come in a different order from writes (the gas name follows the concentrations here),
    // and D's own cross factor is not read.
    EXPECT_EQ(fields, (Lines{"C_OF_F", "C_OF_D", "C_HU_F", "C_HU_D", "C_CO_T", "C_CO_F_1", "C_CO_F_2",
                             "C_CO_C_L", "C_CO_C_H", "G_N", "G_W", "C_CO_D", "C_CR_F_A", "C_CR_F_B",
                             "C_CR_F_C", "C_CR_F_E", "C_CR_D"}));
}

TEST_F(FilterBankTransferTest, ABankThatFailsHalfWayLeavesModelMonitorAndStoredSetAgreeing) {
    const MonitorSetup before = gasMonitor->GetSetup();
    // A copy of every monitor parameter before the download; the locked bank's keys are compared
    // against it afterwards.
    const std::map<std::string, std::string, std::less<>> parametersBefore =
        monitor.WithState([](MonitorState& s) { return s.parameters; });
    CalibrationValues& working = gasMonitor->GetCalibrationValues();
    for (int filter : {0, 2, 3}) {
        working.banks[static_cast<std::size_t>(filter)] = CalculatedBank(filter);
    }
    // The monitor refuses writes to bank 2 of filter C and reports a message each time.
    monitor.WithState([](MonitorState& s) { s.lockedParameters = "F_C,2,"; });

    CalibrationDownloadWaitDialog dialog(*gasMonitor, false);
    // Three transfers in this order; the refused bank sits between two that succeed.
    const BankDownloadOutcome outcome = DownloadCalibrationBanks(
        dialog, {{0, 0, TransferKind::All}, {2, 1, TransferKind::All}, {3, 2, TransferKind::Span}});
    // The writes of the failed bank went out, so the program cannot tell what the monitor took.
    EXPECT_EQ(outcome.unconfirmed, (std::vector<BankTransfer>{{2, 1, TransferKind::All}}));
    // A's and D's banks count as downloaded; nothing failed before sending and nothing was
    // cancelled.
    EXPECT_EQ(outcome.downloaded,
              (std::vector<BankTransfer>{{0, 0, TransferKind::All}, {3, 2, TransferKind::Span}}));
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_TRUE(outcome.cancelled.empty());
    // Banks are described as the filter letter plus the one-based bank number, so filter 2, bank 1
    // gives 'C2'.
    EXPECT_EQ(DescribeBanks(outcome.unconfirmed), "C2");
    EXPECT_EQ(sink->shown.size(), 1u); // the communication error of the failed bank
    // Stores the model as the current set, which is checked against the model below.
    ASSERT_TRUE(SaveCurrentBanks(*gasMonitor));

    // The model: the failed bank as before, the others with their new values.
    const MonitorSetup model = gasMonitor->GetSetup();
    ExpectSameBank(before.channels[2].banks[1], model.channels[2].banks[1], 2, "failed bank");
    ExpectSameBank(CalculatedBank(0), model.channels[0].banks[0], 0, "first bank");
    EXPECT_EQ(model.channels[3].banks[2].spanFactor1, CalculatedBank(3).spanFactor1);
    // Only Span was asked of D's bank 3, so its offset keeps its old value.
    EXPECT_EQ(model.channels[3].banks[2].offsetFactor, before.channels[3].banks[2].offsetFactor);
    // The monitor: nothing of the failed bank changed, and it holds what the model holds.
    const auto parametersAfter = monitor.WithState([](MonitorState& s) { return s.parameters; });
    for (const auto& [key, value] : parametersBefore) {
        if (key.starts_with("F_C,2,")) {
            EXPECT_EQ(parametersAfter.at(key), value) << key;
        }
    }
    // The lock is lifted so the full read-back can succeed.
    monitor.WithState([](MonitorState& s) { s.lockedParameters.clear(); });
    ExpectSameBanks(model, ReadBack());
    // The stored current set: the model as it stands.
    CORecBankSet sets;
    const std::int32_t id = sets.FindBankSet(BankSetCurrent, model.serialNumber.Str());
    ASSERT_GE(id, 0);
    ASSERT_TRUE(sets.LoadBankSet(id));
    // Only the filters whose working values changed are compared, across all their banks.
    for (int filter : {0, 2, 3}) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            const auto f = static_cast<std::size_t>(filter);
            const auto b = static_cast<std::size_t>(bank);
            const FilterBank& storedBank = sets.BankSetSetup().channels[f].banks[b];
            EXPECT_EQ(storedBank.spanFactor1, model.channels[f].banks[b].spanFactor1) << filter << bank;
            EXPECT_EQ(storedBank.offsetFactor, model.channels[f].banks[b].offsetFactor) << filter << bank;
            EXPECT_EQ(storedBank.zeroDate, model.channels[f].banks[b].zeroDate) << filter << bank;
        }
    }
}

} // namespace

namespace {

TEST_F(TransferFixture, TheUaNumberTransactionReadsTheFiltersAndTheSystemGains) {
    // The simulated monitor reports UA numbers for filters A to E and a value for monitor value 6.
    monitor.WithState([](MonitorState& s) {
        s.uaNumbers = {"1312", "0984", "1022", "____", "____"};
        s.monitorValues[6] = 1.25f;
    });
    TransactionWaitDialog dialog(*gasMonitor, false);
    // The transaction is built for the model and the dialog's client and run through the dialog.
    ASSERT_TRUE(dialog.RunTransaction(CreateCalibrationUaTransaction(*gasMonitor, dialog.Client())));
    // Expected sequence: the EX_S? and K_L Y commands, one UA query per filter, a message check,
    // four F_M? reads and a final message check.
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"EX_S?", "K_L Y", "SE? UA_N,F_A", "SE? UA_N,F_B",
                                                     "SE? UA_N,F_C", "SE? UA_N,F_D", "SE? UA_N,F_E", "A_M?",
                                                     "F_M? 1", "F_M? 4", "F_M? 6", "F_M? 10", "A_M?"}));
    EXPECT_EQ(gasMonitor->Channel(2).uaNumber.Str(), "1022");
    // An unset UA number is kept as the text the monitor sent.
    EXPECT_EQ(gasMonitor->Channel(3).uaNumber.Str(), "____");
    EXPECT_FLOAT_EQ(gasMonitor->GetMonitorValue(6), 1.25f);
}

} // namespace
