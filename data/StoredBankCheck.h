#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The molecular weights a bank may hold, in g/mol: the span concentrations are converted with it.
inline constexpr double MinimumMolecularWeight = 0.01;
inline constexpr double MaximumMolecularWeight = 1000.0;

// A stored bank that must not reach the monitor, named as the user knows it: the filter's letter
// and the bank's number 1-5 when the row names a bank the monitor has, else the row's own Filter
// and Bank columns as they are stored ("?" for none).
struct DamagedBank {
    std::string filter;
    std::string bank;
};

// Checks the [Bank] rows of a saved set before they are downloaded, as the bank dialogs check what
// the user types. A row is damaged when a number of it does not read as a number of its column's
// kind (a text, nothing at all, a value beyond the kind's range), a date that is set does not read
// as a date, its molecular weight lies outside 0.01-1000 g/mol (and is not the no-value marker), or it names
// no bank of a gas filter and not the water filter's one record. An empty gas name is allowed: it marks an
// unused bank.
class StoredBankCheck {
public:
    // A bank by its indexes: filter 0-4 and bank 0-4, or filter 5 and bank 0 for the water filter.
    struct Bank {
        int filter = 0;
        int bank = 0;
        friend bool operator==(const Bank&, const Bank&) = default;
    };

    // The row of a set of one bank (its first row, the one a single-bank download sends). Nothing
    // when the row is sound or the set has none.
    static std::optional<DamagedBank> CheckOneBankSet(std::int32_t setId);
    // The rows of the 25 gas banks and the water bank of a set: the first damaged one. Rows that
    // are missing are left to the loading of the set.
    static std::optional<DamagedBank> CheckAllBanksSet(std::int32_t setId);
    // The banks of a set whose rows are damaged: the 25 gas banks in order, then the water bank.
    static std::vector<Bank> DamagedBanksOfSet(std::int32_t setId);
    // The row of one bank of a set (filter 5, bank 0: the water filter's record). Nothing when it
    // is sound or missing.
    static std::optional<DamagedBank> CheckBankOfSet(std::int32_t setId, int filter, int bank);
    // A bank the monitor has, as a damaged one is named.
    static DamagedBank NameOfBank(int filter, int bank);
};

// Why a transfer is refused: its first line, then each damaged bank that must not reach the
// monitor on a line of its own.
std::string DamagedBanksText(const std::string& refused, const std::vector<DamagedBank>& damaged);
