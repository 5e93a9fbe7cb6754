/*
 * Tests the bank-set and bank recordsets against a fresh system database. It covers how new set
 * IDs are chosen and which set types are saved in place per serial number. It also covers how
 * missing values, over-long gas names and large factors are written to the bank table and read
 * back. Each test gets its own program folder through DataFixture, and SetUp creates the system
 * data source before any recordset opens.
 */
#include "BankRecordsets.h"

#include "DataFixture.h"

#include <bit>

namespace {

// Same bit pattern that MeasRecordTest checks for NoValue, built from the bits so the comparisons
// below can be exact.
const float marker = std::bit_cast<float>(std::uint32_t{0x7F7FC99E});

class BankRecordsetsTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        system().CreateDataSource("SYSTEM", SystemDataSource);
    }

    // Reads every stored set ID in ascending order; sorting by [ID] keeps the result independent
    // of table order.
    static std::vector<std::int32_t> SetIds() {
        CORecBankSet sets;
        sets.m_strSort = "[ID]";
        sets.Open();
        std::vector<std::int32_t> ids;
        for (; !sets.IsEOF(); sets.MoveNext()) {
            ids.push_back(sets.m_ID);
        }
        return ids;
    }
};

TEST_F(BankRecordsetsTest, NewSetsTakeTheLowestFreeId) {
    CORecBankSet sets;
    EXPECT_EQ(sets.FindFreeBankSetId(), 0);
    for (std::int32_t expected = 0; expected < 4; ++expected) {
        EXPECT_EQ(sets.SaveBankSet(BankSetUploaded, "SN1", "upload"), expected);
    }
    ASSERT_TRUE(sets.OpenBankSet(2));
    // Deleting set 2 leaves a gap among 0 to 3, and the next save fills that gap before it would
    // use 4.
    sets.Delete();
    EXPECT_EQ(sets.FindFreeBankSetId(), 2);
    EXPECT_EQ(sets.SaveBankSet(BankSetOneBank, "SN1", "one bank"), 2);
    EXPECT_EQ(SetIds(), (std::vector<std::int32_t>{0, 1, 2, 3}));
}

TEST_F(BankRecordsetsTest, CurrentAndInitialSetsAreSavedInPlacePerSerial) {
    CORecBankSet sets;
    // A serial with a quote, a semicolon and comment dashes must be stored and matched as plain
    // text.
    const std::string serial = "SN 'x'; --";
    MonitorSetup setup;
    setup.channels[0].uaNumber.Assign("old");
    sets.SetBankSetSetup(setup);
    EXPECT_EQ(sets.SaveBankSet(BankSetCurrent, serial, "Current banks"), 0);
    EXPECT_EQ(sets.SaveBankSet(BankSetInitial, serial, "Initial banks"), 1);
    EXPECT_EQ(sets.SaveBankSet(BankSetCurrent, "other", "Current banks"), 2);
    setup.channels[0].uaNumber.Assign("new");
    sets.SetBankSetSetup(setup);
    // The current set of a serial is saved in place: it gets ID 0 again with its setup replaced,
    // but it keeps the description "Current banks", as checked below. Uploaded and one-bank sets
    // get a new ID on every save (3, 4, 5).
    EXPECT_EQ(sets.SaveBankSet(BankSetCurrent, serial, "changed"), 0);
    EXPECT_EQ(sets.SaveBankSet(BankSetUploaded, serial, "upload"), 3);
    EXPECT_EQ(sets.SaveBankSet(BankSetUploaded, serial, "upload"), 4);
    EXPECT_EQ(sets.SaveBankSet(BankSetOneBank, serial, "upload"), 5);

    EXPECT_EQ(sets.FindBankSet(BankSetCurrent, serial), 0);
    // The "%" is matched literally, not as a wildcard, so no set is found.
    EXPECT_EQ(sets.FindBankSet(BankSetCurrent, "SN %"), -1);
    ASSERT_TRUE(sets.OpenBankSet(0));
    EXPECT_EQ(sets.m_Desc, "Current banks");
    EXPECT_EQ(sets.m_SerialNum, serial);
    EXPECT_EQ(sets.GetSetUaNumber(0), "new");
    EXPECT_NE(sets.m_SaveDate, 0);
    EXPECT_EQ(SetIds().size(), 6u);
}

TEST_F(BankRecordsetsTest, MissingValuesAreStoredAsTheirStoredForms) {
    {
        CORecBank bank;
        bank.BeginStoreBank(7, 2, 4);
        bank.m_GasName = "NO2   ";
        bank.m_MW = CORecBank::StoredMolWeight(marker);
        bank.m_SpanLow = CORecBank::StoredFactor(marker);
        bank.m_SpanHigh = CORecBank::StoredFactor(marker);
        bank.m_ConcOffset = CORecBank::StoredFactor(0.25f);
        // Written raw, as another program might write it; reading it back still yields the marker.
        bank.m_HumiGain = 5e19f;
        bank.m_SpanDate = 0;
        bank.Update();
        // Storing the same bank again edits its row.
        bank.BeginStoreBank(7, 2, 4);
        bank.m_TwoPoint = 1;
        bank.Update();
    }
    CORecBank bank;
    ASSERT_TRUE(bank.SeekBank(7, 2, 4));
    EXPECT_EQ(bank.GetRecordCount(), 1);
    EXPECT_EQ(bank.m_TwoPoint, 1);
    // A missing molecular weight is stored as 1.0 and a missing factor as 1e20, as these two
    // checks show.
    EXPECT_EQ(bank.m_MW, 1.0f);
    EXPECT_EQ(bank.m_SpanLow, 1e20f);
    EXPECT_EQ(CORecBank::LoadedFactor(bank.m_SpanLow), marker);
    EXPECT_EQ(CORecBank::LoadedFactor(bank.m_SpanHigh), marker);
    EXPECT_EQ(CORecBank::LoadedFactor(bank.m_HumiGain), marker);
    EXPECT_EQ(CORecBank::LoadedFactor(bank.m_ConcOffset), 0.25f);
    EXPECT_EQ(CORecBank::LoadedGasName(bank.m_GasName), "NO2");
    // Names are cut to 30 bytes, so a 40-character name comes back with 30.
    EXPECT_EQ(CORecBank::LoadedGasName(std::string(40, 'g')).size(), 30u);
    // Each Ö takes two bytes in UTF-8, so a 30-byte cut would split the first one. It is dropped
    // whole instead, leaving only the 29 g's.
    EXPECT_EQ(CORecBank::LoadedGasName(std::string(29, 'g') + "ÖÖ"), std::string(29, 'g'));
    EXPECT_EQ(bank.m_SpanDate, 0);
    EXPECT_FALSE(bank.SeekBank(7, 5, 0));

    int filter = -1;
    int bankIndex = -1;
    // Reports the filter and bank index of the bank stored for set 7; set 8 has no bank row.
    EXPECT_TRUE(bank.FindBankOfSet(7, filter, bankIndex));
    EXPECT_EQ(filter, 2);
    EXPECT_EQ(bankIndex, 4);
    EXPECT_FALSE(bank.FindBankOfSet(8, filter, bankIndex));
}

} // namespace
