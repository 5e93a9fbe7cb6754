#pragma once

#include "FilterBank.h"
#include "MonitorSetup.h"
#include "SystemRecordsets.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MonitorFilterInfo;
class QListWidget;

// Bank-set types of [BankSet].SetType.
enum BankSetType : std::uint8_t {
    BankSetInitial = 0,  // initial banks of a monitor
    BankSetCurrent = 1,  // current banks of a monitor
    BankSetUploaded = 2, // all banks uploaded by the calibration program
    BankSetOneBank = 3,  // one bank uploaded by the calibration program
};

// [Bank]: one row per filter bank of a saved set.
class CORecBank : public SystemRecordset {
public:
    // Stored forms of missing values.
    static constexpr float MissingFactor = 1e20f;      // written for a missing factor
    static constexpr float MissingFactorLimit = 1e19f; // anything from here up reads as missing
    static constexpr std::size_t MaxGasName = 30;

    std::string GetDefaultSQL() const override { return "[Bank]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

    // Writes one bank of filter 0-4 (5 for W) into the set, in place of the row it had: missing
    // factors as 1e20, a missing molecular weight as 1.0, a date not set as none.
    void StoreBank(std::int32_t setId, int filter, int bank, const FilterBank& filterBank);
    // Reads one bank of the set into the filter bank; false when the set has no such row.
    // Concentration limits and the cross factor of the bank's own filter are left as they were.
    bool LoadBank(std::int32_t setId, int filter, int bank, FilterBank& filterBank);
    // The water-vapour filter, kept as filter 5, bank 0: its dates and, when present, its span
    // and offset factors.
    void StoreWaterBank(std::int32_t setId, const WaterCalibration& water);
    bool LoadWaterBank(std::int32_t setId, WaterCalibration& water);
    // The one bank of a set (a set of type 3): its filter and bank, and the bank read; false
    // when the set has no row or its row cannot be read.
    bool LoadBankOfSet(std::int32_t setId, int& filter, int& bank, FilterBank& filterBank);

    // Makes the row of the bank current; false when there is none. The filter is reset.
    bool SeekBank(std::int32_t setId, int filter, int bank);
    // Makes the bank's row current for writing: edits it, or adds it when there is none, with its
    // key columns set. The caller sets the values and calls Update.
    void BeginStoreBank(std::int32_t setId, int filter, int bank);
    // The first row of the set (the one bank of a type-3 set): its filter and bank; false when
    // the set has no row.
    bool FindBankOfSet(std::int32_t setId, int& filter, int& bank);

    // A factor as stored (the no-value marker becomes 1e20) and as read back (1e19 or more
    // becomes the no-value marker).
    static float StoredFactor(float value);
    static float LoadedFactor(float stored);
    // The molecular weight as stored: 1.0 for the no-value marker.
    static float StoredMolWeight(float value);
    // The gas name as read back: trailing blanks removed, at most 30 bytes of whole UTF-8 characters.
    static std::string LoadedGasName(std::string stored);

    std::int32_t m_ID = 0;
    std::int16_t m_Filter = 0;
    std::int16_t m_Bank = 0;
    std::string m_GasName;
    float m_MW = 1.0f;
    std::time_t m_ZeroDate = 0;
    float m_ConcOffset = MissingFactor;
    std::time_t m_HumiDate = 0;
    float m_HumiGain = MissingFactor;
    std::time_t m_SpanDate = 0;
    std::uint8_t m_TwoPoint = 0;
    float m_SpanLow = MissingFactor;
    float m_SpanHigh = MissingFactor;
    std::time_t m_CrosDate = 0;
    std::array<float, 4> m_Cross{MissingFactor, MissingFactor, MissingFactor, MissingFactor};
};

// One saved set in a list of sets.
struct BankSetListEntry {
    std::int32_t id = 0;
    std::string description;
};

// [BankSet]: one row per saved set of filter information. It carries a monitor setup, from and
// into which its operations store and load the banks.
class CORecBankSet : public SystemRecordset {
public:
    std::string GetDefaultSQL() const override { return "[BankSet]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

    // The carried setup; setting it marks it valid.
    void SetBankSetSetup(const MonitorSetup& setup);
    void GetBankSetSetup(MonitorSetup& setup) const { setup = setup_; }
    const MonitorSetup& BankSetSetup() const { return setup_; }
    bool IsSetupValid() const { return setupValid_; }

    // The ID of the set of the type for the monitor's serial number (matched as a bound value),
    // or -1.
    std::int32_t FindBankSet(std::uint8_t type, const std::string& serial);
    // The lowest ID that no set has, or -1 when every ID up to 2000000000 is taken.
    std::int32_t FindFreeBankSetId();
    // Saves the set's row and returns its ID, or -1 when no ID is free. A monitor has at most one
    // set of type 0 and one of type 1 (saved again in place); types 2 and 3 add a set each time.
    // The row gets the current time and the UA numbers of the carried setup's filters.
    std::int32_t SaveBankSet(std::uint8_t type, const std::string& serial, const std::string& description);
    // Makes the set's row current; false when there is none. The filter is reset.
    bool OpenBankSet(std::int32_t setId);
    // The part number of gas filter 0-4 of the current set.
    std::string GetSetUaNumber(int filter) const;

    // Writes the 25 gas banks and the water bank (filter 5, bank 0) of the carried setup into the
    // set; a bank for which kept is true is left as it is stored.
    void StoreBanks(std::int32_t setId, const std::function<bool(int filter, int bank)>& kept = {});
    // Reads the set's UA numbers and all its banks into the carried setup; false when a bank is
    // missing (no bank after it is read).
    bool LoadBankSet(std::int32_t setId);
    // Makes the carried setup hold the current banks of the monitor with the serial number: the
    // stored set of type 1, or, for a monitor not known yet, the filter information read from the
    // monitor, then saved as its initial and its current set. False when neither worked.
    bool LoadCurrentBanks(const std::string& serial, MonitorFilterInfo& monitor);
    // Saves the carried setup after an upload as a new set of the type (0 or 1: in place of the
    // monitor's set), for the setup's serial number. Type 3 stores only the given bank (a filter
    // above 4 means the water bank); the others every bank. False, with a message, when the
    // monitor is not identified or no set ID is free. A bank that does not exist throws
    // std::out_of_range before anything is written.
    bool SaveUploadedBanks(std::uint8_t type, const std::string& description, int filter, int bank,
                           const MonitorFilterInfo& monitor);

    // The sets of the type (for type 2 also those of type 0) of the monitor with the serial number,
    // in the table's order.
    std::vector<BankSetListEntry> ReadBankSetList(std::uint8_t type, const std::string& serial);
    // Empties the list box and lists those sets: their descriptions, each with its ID as item data
    // (Qt::UserRole). A database error is shown and ends the listing.
    void ListBankSets(std::uint8_t type, const std::string& serial, QListWidget& listBox);

    static constexpr std::int32_t HighestSetId = 2000000000;

    std::int32_t m_ID = 0;
    std::uint8_t m_SetType = BankSetUploaded;
    std::string m_SerialNum;
    std::time_t m_SaveDate = 0;
    std::string m_Desc;
    std::array<std::string, 5> m_UANum;

private:
    // Runs the writes of one uploaded set as one transaction on a connection that the set rows
    // and the bank rows share; committed when write returns true. Throws CDBException.
    bool StoreAsOneChange(const std::function<bool()>& write);

    std::shared_ptr<CDatabase> connection_; // while StoreAsOneChange runs
    MonitorSetup setup_;
    bool setupValid_ = false;
};
