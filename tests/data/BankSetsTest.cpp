/*
 * Tests how whole bank sets move between a monitor's setup, the [BankSet] list and the [Bank]
 * rows. The helpers build a setup whose values tell every filter and bank apart. FakeMonitor
 * stands in for the monitor connection and counts how often its filter information is read. The
 * tests cover a single bank and the water bank, a full set written by StoreBanks and read by
 * LoadBankSet, the upload of an unknown monitor through LoadCurrentBanks, saving uploaded banks by
 * set type, and listing a monitor's sets. Messages are checked by string ID through the fixture's
 * recording sink.
 */
#include "BankRecordsets.h"
#include "DataFixture.h"
#include "MeasRecord.h"
#include "MonitorLinks.h"

#include <regex>

namespace {

// A monitor connection as far as the bank sets ask it: an identity, and filter information that
// it reads from the monitor on request.
class FakeMonitor : public MonitorFilterInfo {
public:
    bool HasMonitorIdentity() const override { return identified; }
    bool RetrieveFilterInfo() override {
        ++retrievals;
        return retrieveSucceeds;
    }
    MonitorSetup GetSetup() const override { return setup; }

    // Tests switch these off to make the monitor unidentified or its read fail. retrievals counts
    // RetrieveFilterInfo calls, so a test can tell whether the monitor was asked at all.
    bool identified = true;
    bool retrieveSucceeds = true;
    int retrievals = 0;
    MonitorSetup setup;
};

// Local time at 10:00 on the given day of one fixed month. Setting tm_isdst to -1 lets mktime work
// out daylight saving itself.
std::time_t Date(int day) {
    std::tm local{};
    local.tm_year = 125;
    local.tm_mon = 2;
    local.tm_mday = day;
    local.tm_hour = 10;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// A bank whose values tell its filter and bank apart; some values are missing.
FilterBank MakeBank(int filter, int bank) {
    // base makes each bank's values unique. For filter 2 bank 1, base is 21, giving molecular
    // weight 51, span factors 22.5 and 23.5, offset -21.25 and humidity factor 0.021.
    const float base = static_cast<float>(filter * 10 + bank);
    FilterBank fb;
    fb.gasName.Assign("Gas " + std::to_string(filter) + "/" + std::to_string(bank));
    fb.molecularWeight = 30.0f + base;
    fb.twoPointSpan = static_cast<std::uint8_t>(bank % 2);
    fb.spanFactor1 = 1.5f + base;
    // Even banks have no second span factor, so every filter carries missing values.
    fb.spanFactor2 = bank % 2 != 0 ? 2.5f + base : NoValue;
    fb.offsetFactor = -0.25f - base;
    fb.humidityFactor = bank == 3 ? NoValue : 0.001f * base;
    // The bank's own filter gets no cross factor; the others differ by filter, so for base 21
    // filter 0 gets 21.01.
    for (int other = 0; other < GasFilterCount; ++other) {
        if (other != filter) {
            fb.crossFactors[static_cast<std::size_t>(other)] = 0.01f * static_cast<float>(other + 1) + base;
        }
    }
    fb.zeroDate.Set(Date(1 + bank));
    // Bank 2 keeps an unset span date, and no bank sets a humidity date.
    if (bank != 2) {
        fb.spanDate.Set(Date(10 + filter));
    }
    fb.crossDate.Set(Date(20));
    return fb;
}

// Fills every filter's UA number and banks from MakeBank, plus a water calibration whose span date
// stays unset.
MonitorSetup MakeSetup(const std::string& serial) {
    MonitorSetup setup;
    setup.serialNumber.Assign(serial);
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        auto& channel = setup.channels[static_cast<std::size_t>(filter)];
        channel.uaNumber.Assign("UA" + std::to_string(filter + 1));
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            channel.banks[static_cast<std::size_t>(bank)] = MakeBank(filter, bank);
        }
    }
    setup.water.calibration.spanFactor = 0.75f;
    setup.water.calibration.offsetFactor = 0.125f;
    setup.water.calibration.zeroDate.Set(Date(5));
    return setup;
}

// What the [Bank] table keeps of a bank: all but the concentration limits and the cross factor
// of the bank's own filter.
void ExpectStoredAlike(const FilterBank& loaded, const FilterBank& stored, int filter) {
    EXPECT_EQ(loaded.gasName.Str(), stored.gasName.Str());
    EXPECT_EQ(loaded.molecularWeight, stored.molecularWeight);
    EXPECT_EQ(loaded.twoPointSpan, stored.twoPointSpan);
    EXPECT_EQ(loaded.spanFactor1, stored.spanFactor1);
    EXPECT_EQ(loaded.spanFactor2, stored.spanFactor2);
    EXPECT_EQ(loaded.offsetFactor, stored.offsetFactor);
    EXPECT_EQ(loaded.humidityFactor, stored.humidityFactor);
    // The bank's own cross factor is skipped because it is not stored; it loads as NoValue, as the
    // round-trip test checks.
    for (int other = 0; other < GasFilterCount; ++other) {
        if (other != filter) {
            EXPECT_EQ(loaded.crossFactors[static_cast<std::size_t>(other)],
                      stored.crossFactors[static_cast<std::size_t>(other)]);
        }
    }
    EXPECT_EQ(loaded.zeroDate, stored.zeroDate);
    EXPECT_EQ(loaded.humidityDate, stored.humidityDate);
    EXPECT_EQ(loaded.spanDate, stored.spanDate);
    EXPECT_EQ(loaded.crossDate, stored.crossDate);
}

// Compares the UA numbers, every filter bank, and the water calibration's two factors and two
// dates.
void ExpectSameBanks(const MonitorSetup& loaded, const MonitorSetup& stored) {
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        const auto f = static_cast<std::size_t>(filter);
        EXPECT_EQ(loaded.channels[f].uaNumber.Str(), stored.channels[f].uaNumber.Str());
        for (std::size_t bank = 0; bank < BanksPerFilter; ++bank) {
            // Names the filter and bank in any failure reported from this iteration.
            SCOPED_TRACE("filter " + std::to_string(filter) + " bank " + std::to_string(bank));
            ExpectStoredAlike(loaded.channels[f].banks[bank], stored.channels[f].banks[bank], filter);
        }
    }
    EXPECT_EQ(loaded.water.calibration.spanFactor, stored.water.calibration.spanFactor);
    EXPECT_EQ(loaded.water.calibration.offsetFactor, stored.water.calibration.offsetFactor);
    EXPECT_EQ(loaded.water.calibration.zeroDate, stored.water.calibration.zeroDate);
    EXPECT_EQ(loaded.water.calibration.spanDate, stored.water.calibration.spanDate);
}

class BankSetsTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        system().CreateDataSource("SYSTEM", SystemDataSource);
    }

    struct StoredSet {
        std::int32_t id;
        int type;
        std::string serial;
        std::string description;
    };

    static std::vector<StoredSet> Sets() {
        CORecBankSet sets;
        sets.m_strSort = "[ID]";
        sets.Open();
        std::vector<StoredSet> rows;
        for (; !sets.IsEOF(); sets.MoveNext()) {
            rows.push_back({sets.m_ID, sets.m_SetType, sets.m_SerialNum, sets.m_Desc});
        }
        return rows;
    }

    // Counts the [Bank] rows of one set: a full set has 26 and a single-bank set has 1.
    static long BankRows(std::int32_t setId) {
        CORecBank banks;
        banks.m_strFilter = "[ID] = " + std::to_string(setId);
        banks.Open();
        return banks.GetRecordCount();
    }

    // An ASSERT failure returns only from this helper, and the calling test carries on.
    static void DeleteBankRow(std::int32_t setId, int filter, int bank) {
        CORecBank banks;
        ASSERT_TRUE(banks.SeekBank(setId, filter, bank));
        banks.Delete();
    }
};

TEST_F(BankSetsTest, BankRoundTripKeepsValuesAndStoresMissingOnesInTheirStoredForms) {
    FilterBank stored = MakeBank(2, 1);
    // This variant lacks the molecular weight, the second span factor and the cross factor against
    // filter E, has a cleared humidity date, and has a shorter name.
    stored.molecularWeight = NoValue;
    stored.spanFactor2 = NoValue;
    stored.crossFactors[4] = NoValue;
    stored.humidityDate.Clear();
    stored.gasName.Assign("NO2");
    {
        CORecBank bank;
        bank.StoreBank(4, 2, 1, MakeBank(2, 1));
        bank.StoreBank(4, 2, 1, stored); // stored again: the row is replaced
    }
    CORecBank row;
    ASSERT_TRUE(row.SeekBank(4, 2, 1));
    EXPECT_EQ(row.GetRecordCount(), 1);
    // The missing weight is stored as 1.0, the missing span factor as 1e20 and the cleared date as
    // 0.
    EXPECT_EQ(row.m_MW, 1.0f);
    EXPECT_EQ(row.m_SpanHigh, 1e20f);
    EXPECT_EQ(row.m_HumiDate, 0);
    // Filter C keeps its cross factors against A, B, D and E.
    EXPECT_EQ(row.m_Cross[0], stored.crossFactors[0]);
    EXPECT_EQ(row.m_Cross[1], stored.crossFactors[1]);
    // The columns skip filter C's own factor: filter D (index 3) moves to column 2, and filter E
    // (index 4) to column 3, which holds 1e20 because it is missing.
    EXPECT_EQ(row.m_Cross[2], stored.crossFactors[3]);
    EXPECT_EQ(row.m_Cross[3], 1e20f);

    // Another program may have written a large factor and blanks after the name.
    row.Edit();
    // A factor as large as 5e19 loads as missing, which is why spanFactor1 is expected as NoValue
    // below.
    row.m_SpanLow = 5e19f;
    row.m_GasName = "NO2    ";
    row.Update();

    FilterBank loaded;
    // LoadBank leaves fields the table does not hold untouched, so this concentration limit is
    // still 7 afterwards.
    loaded.concentrationLow = 7.0f;
    ASSERT_TRUE(CORecBank().LoadBank(4, 2, 1, loaded));
    // The 1.0 stored for a missing weight loads back as 1.0, not as NoValue.
    stored.molecularWeight = 1.0f;
    stored.spanFactor1 = NoValue;
    ExpectStoredAlike(loaded, stored, 2);
    EXPECT_EQ(loaded.concentrationLow, 7.0f);
    EXPECT_EQ(loaded.crossFactors[2], NoValue);
    // Bank 2 of filter 2 was never stored under set 4.
    EXPECT_FALSE(CORecBank().LoadBank(4, 2, 2, loaded));
}

TEST_F(BankSetsTest, WaterBankKeepsItsDatesAndThePresentFactors) {
    WaterCalibration water;
    water.spanFactor = 0.5f;
    water.zeroDate.Set(Date(3));
    CORecBank bank;
    bank.StoreWaterBank(9, water);
    ASSERT_TRUE(bank.SeekBank(9, WaterFilterIndex, 0));
    // The name and weight are fixed. The missing offset factor is stored as 1e20 and the unset
    // span date as 0.
    EXPECT_EQ(bank.m_GasName, "Water Vapour");
    EXPECT_EQ(bank.m_MW, 18.02f);
    EXPECT_EQ(bank.m_ConcOffset, 1e20f);
    EXPECT_EQ(bank.m_SpanDate, 0);

    WaterCalibration loaded;
    loaded.offsetFactor = 3.0f; // kept: the stored offset factor is missing
    loaded.spanDate.Set(Date(7));
    // Only present factors are copied in, so the offset factor keeps 3.0. The dates are taken as
    // stored, so the stored 0 clears the span date set before.
    ASSERT_TRUE(bank.LoadWaterBank(9, loaded));
    EXPECT_EQ(loaded.spanFactor, 0.5f);
    EXPECT_EQ(loaded.offsetFactor, 3.0f);
    EXPECT_EQ(loaded.zeroDate, water.zeroDate);
    EXPECT_FALSE(loaded.spanDate.IsSet());
    EXPECT_FALSE(bank.LoadWaterBank(10, loaded));
}

TEST_F(BankSetsTest, SetRoundTripAndASetWithAMissingBankDoesNotLoad) {
    const MonitorSetup setup = MakeSetup("SN-7");
    CORecBankSet saving;
    saving.SetBankSetSetup(setup);
    const std::int32_t id = saving.SaveBankSet(BankSetUploaded, "SN-7", "all banks");
    // SaveBankSet writes only the list entry; StoreBanks then writes the [Bank] rows under the
    // returned ID.
    saving.StoreBanks(id);
    EXPECT_EQ(BankRows(id), 26);

    CORecBankSet loading;
    ASSERT_TRUE(loading.LoadBankSet(id));
    ExpectSameBanks(loading.BankSetSetup(), setup);

    // Without its water row the set no longer loads.
    DeleteBankRow(id, WaterFilterIndex, 0);
    EXPECT_FALSE(CORecBankSet().LoadBankSet(id));

    // After the first missing bank no further bank is read.
    DeleteBankRow(id, 1, 2);
    CORecBankSet partly;
    // Banks are read in filter and bank order and reading stops at the gap. Filter 1 bank 1 was
    // filled before bank 2, and bank 3 after it stays empty.
    EXPECT_FALSE(partly.LoadBankSet(id));
    EXPECT_EQ(partly.BankSetSetup().channels[1].banks[1].gasName.Str(), "Gas 1/1");
    EXPECT_TRUE(partly.BankSetSetup().channels[1].banks[3].gasName.Empty());
}

TEST_F(BankSetsTest, AnUnknownMonitorIsUploadedAndSavedAsItsInitialAndCurrentSet) {
    FakeMonitor monitor;
    monitor.setup = MakeSetup("SN-1");
    CORecBankSet first;
    // This serial has no current set. The monitor is asked once and message 199 is shown. The
    // upload is then saved twice: as an initial set with a dated description (ID 0) and as the
    // current set (ID 1), each with 26 bank rows.
    ASSERT_TRUE(first.LoadCurrentBanks("SN-1", monitor));
    EXPECT_EQ(sink->Ids(), std::vector<int>{199});
    EXPECT_EQ(monitor.retrievals, 1);
    ExpectSameBanks(first.BankSetSetup(), monitor.setup);

    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].type, BankSetInitial);
    // Only the shape of the date prefix is checked, since its digits come from the clock.
    EXPECT_TRUE(std::regex_match(sets[0].description,
                                 std::regex(R"(\d\d-\d\d-\d\d: Initial banks \(Serial: SN-1\))")))
        << sets[0].description;
    EXPECT_EQ(sets[1].type, BankSetCurrent);
    EXPECT_EQ(sets[1].description, "Current banks (Serial: SN-1)");
    EXPECT_EQ(BankRows(0), 26);
    EXPECT_EQ(BankRows(1), 26);

    // Known now: the stored current set is loaded without asking the monitor.
    sink->shown.clear();
    // Changing the monitor's setup shows that the second load uses the stored set, not the
    // monitor.
    monitor.setup = MakeSetup("SN-1-changed");
    CORecBankSet second;
    ASSERT_TRUE(second.LoadCurrentBanks("SN-1", monitor));
    EXPECT_TRUE(sink->shown.empty());
    EXPECT_EQ(monitor.retrievals, 1);
    ExpectSameBanks(second.BankSetSetup(), first.BankSetSetup());
}

TEST_F(BankSetsTest, AFailedUploadOfAnUnknownMonitorStoresNothing) {
    FakeMonitor monitor;
    monitor.retrieveSucceeds = false;
    CORecBankSet sets;
    // Message 199 is still shown. With the read failed, no set is saved and the setup stays
    // invalid.
    EXPECT_FALSE(sets.LoadCurrentBanks("SN-2", monitor));
    EXPECT_EQ(sink->Ids(), std::vector<int>{199});
    EXPECT_TRUE(Sets().empty());
    EXPECT_FALSE(sets.IsSetupValid());
}

TEST_F(BankSetsTest, UploadedBanksAreSavedByType) {
    FakeMonitor monitor;
    CORecBankSet sets;
    sets.SetBankSetSetup(MakeSetup("SN-3"));

    monitor.identified = false;
    // An unidentified monitor is refused with message 205 before anything is stored.
    EXPECT_FALSE(sets.SaveUploadedBanks(BankSetUploaded, "refused", -1, -1, monitor));
    EXPECT_EQ(sink->Ids(), std::vector<int>{205});
    EXPECT_TRUE(Sets().empty());

    monitor.identified = true;
    // A bank index too high for filter 2, a negative filter and a negative bank each throw
    // std::out_of_range and leave the table empty.
    for (const auto& [filter, bank] : {std::pair{2, 5}, std::pair{-1, 0}, std::pair{0, -1}}) {
        EXPECT_THROW(sets.SaveUploadedBanks(BankSetOneBank, "no such bank", filter, bank, monitor),
                     std::out_of_range);
    }
    EXPECT_TRUE(Sets().empty());
    ASSERT_TRUE(sets.SaveUploadedBanks(BankSetCurrent, "Current banks (Serial: SN-3)", -1, -1, monitor));
    // Saving the current set again reuses ID 0 and keeps its first description. The serial is not
    // passed in; it comes from the setup.
    ASSERT_TRUE(sets.SaveUploadedBanks(BankSetCurrent, "again", -1, -1, monitor));
    ASSERT_TRUE(sets.SaveUploadedBanks(BankSetUploaded, "all banks", -1, -1, monitor));
    ASSERT_TRUE(sets.SaveUploadedBanks(BankSetOneBank, "C bank 4", 2, 3, monitor));
    ASSERT_TRUE(sets.SaveUploadedBanks(BankSetOneBank, "water", WaterFilterIndex, 0, monitor));

    // There are four sets: current 0 and uploaded 1 with 26 rows each, and single-bank sets 2 and
    // 3 with one row each.
    const auto stored = Sets();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].description, "Current banks (Serial: SN-3)");
    EXPECT_EQ(stored[0].serial, "SN-3");
    EXPECT_EQ(BankRows(0), 26);
    EXPECT_EQ(BankRows(1), 26);
    EXPECT_EQ(BankRows(2), 1);
    EXPECT_EQ(BankRows(3), 1);

    int filter = -1;
    int bank = -1;
    FilterBank loaded;
    // LoadBankOfSet reports where the set's one bank belongs; set 4 does not exist.
    ASSERT_TRUE(CORecBank().LoadBankOfSet(2, filter, bank, loaded));
    EXPECT_EQ(filter, 2);
    EXPECT_EQ(bank, 3);
    ExpectStoredAlike(loaded, MakeBank(2, 3), 2);
    ASSERT_TRUE(CORecBank().LoadBankOfSet(3, filter, bank, loaded));
    EXPECT_EQ(filter, WaterFilterIndex);
    EXPECT_FALSE(CORecBank().LoadBankOfSet(4, filter, bank, loaded));
    // No message is shown beyond the refusal of the unidentified monitor.
    EXPECT_EQ(sink->Ids(), std::vector<int>{205});
}

TEST_F(BankSetsTest, SetListsHoldTheMonitorsSetsOfTheTypeInTableOrder) {
    CORecBankSet sets;
    const std::vector<std::pair<BankSetType, std::string>> saved{
        {BankSetUploaded, "SN-4"}, {BankSetInitial, "SN-4"}, {BankSetOneBank, "SN-4"},
        {BankSetUploaded, "SN-5"}, {BankSetCurrent, "SN-4"}, {BankSetUploaded, "SN-4"}};
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // The IDs come out 0 to 5 in save order, so each description names its own ID.
        sets.SaveBankSet(saved[i].first, saved[i].second, "set " + std::to_string(i));
    }
    const auto ids = [&](BankSetType type) {
        std::vector<std::int32_t> listed;
        for (const auto& entry : sets.ReadBankSetList(type, "SN-4")) {
            EXPECT_EQ(entry.description, "set " + std::to_string(entry.id));
            listed.push_back(entry.id);
        }
        return listed;
    };
    // The uploaded list for SN-4 also holds initial set 1. The one-bank set 2 and current set 4
    // appear only in their own lists, and SN-5's set 3 is left out.
    EXPECT_EQ(ids(BankSetUploaded), (std::vector<std::int32_t>{0, 1, 5}));
    EXPECT_EQ(ids(BankSetOneBank), std::vector<std::int32_t>{2});
    EXPECT_EQ(ids(BankSetCurrent), std::vector<std::int32_t>{4});
}

} // namespace
