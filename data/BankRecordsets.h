#pragma once

#include "SystemRecordsets.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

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
    // The gas name as read back: trailing blanks removed, at most 30 characters.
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

// [BankSet]: one row per saved set of filter information.
class CORecBankSet : public SystemRecordset {
public:
    std::string GetDefaultSQL() const override { return "[BankSet]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

    // The ID of the set of the type for the monitor's serial number (matched as a bound value),
    // or -1.
    std::int32_t FindBankSet(std::uint8_t type, const std::string& serial);
    // The lowest ID that no set has, or -1 when every ID up to 2000000000 is taken.
    std::int32_t FindFreeBankSetId();
    // Saves the set's row and returns its ID, or -1 when no ID is free. A monitor has at most one
    // set of type 0 and one of type 1 (saved again in place); types 2 and 3 add a set each time.
    // The row gets the current time and the filters' part numbers.
    std::int32_t SaveBankSet(std::uint8_t type, const std::string& serial, const std::string& description,
                             const std::array<std::string, 5>& uaNumbers);
    // Makes the set's row current; false when there is none. The filter is reset.
    bool OpenBankSet(std::int32_t setId);
    // The part number of gas filter 0-4 of the current set.
    std::string GetSetUaNumber(int filter) const;

    static constexpr std::int32_t HighestSetId = 2000000000;

    std::int32_t m_ID = 0;
    std::uint8_t m_SetType = BankSetUploaded;
    std::string m_SerialNum;
    std::time_t m_SaveDate = 0;
    std::string m_Desc;
    std::array<std::string, 5> m_UANum;
};
