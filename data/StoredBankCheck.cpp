/*
 * Decides whether the stored [Bank] rows of a saved set may be downloaded. Each check selects a
 * row by set id, and for most checks also by filter and bank, reading every column as text through
 * BankRowTexts. RowIsSound then tests each text against its column's kind, then the filter and
 * bank pair, then the molecular weight. A row that fails is named by NameOf: as the user knows the
 * bank when its indexes name one, else by its stored texts. DamagedBanksText joins a refusal line
 * with one line per damaged bank.
 */
#include "StoredBankCheck.h"

#include "BankRecordsets.h"
#include "DbTime.h"
#include "QueryWithReconnect.h"
#include "Units.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace {

// The [Bank] rows as they are stored: every column of the bank recordset read as text, so that a
// value the database cannot give as its column's kind shows as what it is.
class BankRowTexts : public SystemRecordset {
public:
    // The column names and kinds come from CORecBank's own field exchange run through a describer,
    // so the texts follow that recordset's columns; one text slot is sized per column, which
    // Text(i) relies on.
    BankRowTexts() {
        CORecBank banks;
        CFieldExchange describer = CFieldExchange::Describer(columns_);
        banks.DoFieldExchange(describer);
        texts_.resize(columns_.size());
    }

    std::string GetDefaultSQL() const override { return "[Bank]"; }
    // Binds each column by name to its slot in column order, so after a fetch texts_[i] holds the
    // value of columns_[i].
    void DoFieldExchange(CFieldExchange& fx) override {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            fx.Text(columns_[i].name.c_str(), texts_[i]);
        }
    }

    // The first row that the filter selects; false when there is none.
    bool Select(const std::string& filter) {
        // The filter holds only for this query and is cleared afterwards, so a later Select on the
        // same object starts without it; only the current first row is looked at.
        m_strFilter = filter;
        QueryWithReconnect(*this);
        m_strFilter.clear();
        return !IsEOF();
    }

    const std::vector<CFieldExchange::Column>& Columns() const { return columns_; }
    const std::string& Text(std::size_t column) const { return texts_[column]; }

    // The text of the named column.
    const std::string& Text(std::string_view name) const {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].name == name) {
                return texts_[i];
            }
        }
        // A name that is not a column gives an empty text, which WholeNumber reads as no number
        // and NameOf shows as "?".
        static const std::string none;
        return none;
    }

private:
    std::vector<CFieldExchange::Column> columns_;
    std::vector<std::string> texts_;
};

// Strips only spaces, not tabs, from both ends; empty or all-space text gives an empty view, e.g.
// "  12 " gives "12".
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A whole number in the text and nothing else.
std::optional<long long> WholeNumber(std::string_view text) {
    text = Trimmed(text);
    long long value = 0;
    // The whole trimmed text must be consumed, so "12a" and "1.5" give nothing, as does a value
    // beyond long long.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A number that a single holds, in the text and nothing else.
std::optional<float> SingleNumber(std::string_view text) {
    text = Trimmed(text);
    double value = 0.0;
    // Parsed as a double so that a value beyond a float's range is refused, not turned into
    // infinity: "1e39" parses but exceeds the float maximum; "inf" and "nan" fail isfinite.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

// Each kind is checked against its fixed-width range: "40000" reads as a Long but not as an
// Integer, and "-1" is not a Byte.
bool ReadsAsItsKind(FieldKind kind, const std::string& text) {
    switch (kind) {
    case FieldKind::Text:
        return true;
    case FieldKind::Long: {
        const auto value = WholeNumber(text);
        return value && *value >= std::numeric_limits<std::int32_t>::min() &&
               *value <= std::numeric_limits<std::int32_t>::max();
    }
    case FieldKind::Integer: {
        const auto value = WholeNumber(text);
        return value && *value >= std::numeric_limits<std::int16_t>::min() &&
               *value <= std::numeric_limits<std::int16_t>::max();
    }
    case FieldKind::Byte: {
        const auto value = WholeNumber(text);
        return value && *value >= 0 && *value <= std::numeric_limits<std::uint8_t>::max();
    }
    case FieldKind::Single:
        return SingleNumber(text).has_value();
    case FieldKind::Date:
        // A date not set is stored as nothing.
        return Trimmed(text).empty() || ParseDbTime(text) != 0;
    }
    // Reached only for a kind outside the cases above, which counts as damaged.
    return false;
}

// The bank the row names: a bank of a gas filter, or the water filter's one record.
bool NamesABank(long long filter, long long bank) {
    // Compared as long long, so an oversized stored value is rejected before any narrowing to int;
    // the water filter has only bank 0.
    const bool gasBank = filter >= 0 && filter < GasFilterCount && bank >= 0 && bank < BanksPerFilter;
    return gasBank || (filter == WaterFilterIndex && bank == 0);
}

DamagedBank NameOf(const BankRowTexts& row) {
    const auto filter = WholeNumber(row.Text("Filter"));
    const auto bank = WholeNumber(row.Text("Bank"));
    if (filter && bank && NamesABank(*filter, *bank)) {
        return StoredBankCheck::NameOfBank(static_cast<int>(*filter), static_cast<int>(*bank));
    }
    // Otherwise the stored texts are shown trimmed, with "?" for an empty one, e.g. Filter "abc"
    // and an empty Bank give ("abc", "?").
    const auto stored = [](const std::string& text) {
        return Trimmed(text).empty() ? std::string("?") : std::string(Trimmed(text));
    };
    return {stored(row.Text("Filter")), stored(row.Text("Bank"))};
}

bool RowIsSound(const BankRowTexts& row) {
    // Every column is tested first, so a Filter, Bank or MW text that does not read as its kind
    // marks the row damaged before those are parsed below.
    for (std::size_t i = 0; i < row.Columns().size(); ++i) {
        if (!ReadsAsItsKind(row.Columns()[i].kind, row.Text(i))) {
            return false;
        }
    }
    const auto filter = WholeNumber(row.Text("Filter"));
    const auto bank = WholeNumber(row.Text("Bank"));
    if (!filter || !bank || !NamesABank(*filter, *bank)) {
        return false;
    }
    // As the dialogs take it: the weight as the bank holds it, or none at all.
    const float weight = *SingleNumber(row.Text("MW"));
    return weight >= InvalidValueLimit || (weight >= static_cast<float>(MinimumMolecularWeight) &&
                                           weight <= static_cast<float>(MaximumMolecularWeight));
}

std::optional<DamagedBank> DamageOf(const BankRowTexts& row) {
    if (RowIsSound(row)) {
        return std::nullopt;
    }
    return NameOf(row);
}

// The id is formatted by to_string, so the condition needs no quoting.
std::string SetFilter(std::int32_t setId) {
    return "[ID] = " + std::to_string(setId);
}

// The row that loading the set reads for the bank; nothing when it is sound or missing.
std::optional<DamagedBank> CheckBank(BankRowTexts& row, std::int32_t setId, int filter, int bank) {
    // Only the first row with that filter and bank is checked; when none matches, the bank is
    // missing and reported as nothing.
    if (!row.Select(SetFilter(setId) + " AND [Filter] = " + std::to_string(filter) +
                    " AND [Bank] = " + std::to_string(bank))) {
        return std::nullopt;
    }
    return DamageOf(row);
}

} // namespace

DamagedBank StoredBankCheck::NameOfBank(int filter, int bank) {
    // Gas filters become letters counted from 'A' and banks are numbered from 1, so filter 2, bank
    // 0 gives ("C", "1").
    const char letter = filter == WaterFilterIndex ? 'W' : static_cast<char>('A' + filter);
    return {std::string(1, letter), std::to_string(bank + 1)};
}

std::optional<DamagedBank> StoredBankCheck::CheckBankOfSet(std::int32_t setId, int filter, int bank) {
    BankRowTexts row;
    return CheckBank(row, setId, filter, bank);
}

std::optional<DamagedBank> StoredBankCheck::CheckOneBankSet(std::int32_t setId) {
    BankRowTexts row;
    // The filter is on the set id alone, so whichever row comes first is checked, whatever its
    // filter and bank.
    if (!row.Select(SetFilter(setId))) {
        return std::nullopt;
    }
    return DamageOf(row);
}

std::optional<DamagedBank> StoredBankCheck::CheckAllBanksSet(std::int32_t setId) {
    // Every bank is checked, but only the first damaged one is named, a gas bank before the water
    // bank.
    const std::vector<StoredBankCheck::Bank> damaged = DamagedBanksOfSet(setId);
    if (damaged.empty()) {
        return std::nullopt;
    }
    return NameOfBank(damaged.front().filter, damaged.front().bank);
}

std::vector<StoredBankCheck::Bank> StoredBankCheck::DamagedBanksOfSet(std::int32_t setId) {
    BankRowTexts row;
    std::vector<Bank> damaged;
    // One BankRowTexts serves every lookup, since each Select replaces its filter; missing and
    // sound rows add nothing.
    const auto check = [&](int filter, int bank) {
        if (CheckBank(row, setId, filter, bank)) {
            damaged.push_back({filter, bank});
        }
    };
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            check(filter, bank);
        }
    }
    // The water filter comes last and only its bank 0.
    check(WaterFilterIndex, 0);
    return damaged;
}

std::string DamagedBanksText(const std::string& refused, const std::vector<DamagedBank>& damaged) {
    // An empty list returns the refusal line unchanged.
    std::string text = refused;
    for (const DamagedBank& bank : damaged) {
        text += "\nThe stored bank is damaged (Filter " + bank.filter + ", Bank " + bank.bank + ")";
    }
    return text;
}
