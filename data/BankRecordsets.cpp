/*
 * Stores and reads saved sets of monitor filter calibration: one [BankSet] row per set and one
 * [Bank] row per filter bank, keyed by set ID, filter and bank. CORecBankSet carries a monitor
 * setup; its save paths find or create the set row, then hand each bank to a CORecBank, which
 * seeks its row by an SQL filter and edits or adds it. Missing factors, weights and dates are
 * mapped to stored forms and back. Uploaded and new-monitor writes run inside StoreAsOneChange,
 * whose connection the bank recordsets share, so a set row and its banks are committed together.
 */
#include "BankRecordsets.h"

#include "DataStringIds.h"
#include "DbException.h"
#include "DbTime.h"
#include "KillPoint.h"
#include "MeasRecord.h"
#include "Messages.h"
#include "MonitorLinks.h"
#include "QueryWithReconnect.h"
#include "ScreenWaitCursor.h"

#include <QListWidget>
#include <cstdio>
#include <stdexcept>

namespace {

// The water bank's row always gets this name and weight; LoadWaterBank reads neither back into the
// calibration.
constexpr float WaterMolWeight = 18.02f;
constexpr const char* WaterGasName = "Water Vapour";

std::string IdFilter(std::int32_t setId) {
    return "[ID] = " + std::to_string(setId);
}

// The four filters whose cross factors a bank of the filter keeps in Cross1-4: the gas filters
// in order without the bank's own.
std::array<std::size_t, 4> CrossFilters(int filter) {
    std::array<std::size_t, 4> others{};
    std::size_t count = 0;
    // The loop stops at four entries, so for the water filter (5), where no index is skipped,
    // filter 4 is left out: {0, 1, 2, 3}. Example with five gas filters: filter 2 gives {0, 1, 3,
    // 4}, so Cross1-4 hold the factors against filters 0, 1, 3 and 4.
    for (std::size_t other = 0; other < GasFilterCount && count < others.size(); ++other) {
        if (static_cast<int>(other) != filter) {
            others[count++] = other;
        }
    }
    return others;
}

// Time 0 is the stored form of a date not set, and LoadedDate turns 0 back into an unset date.
std::time_t StoredDate(const OptionalTime& date) {
    return date.IsSet() ? date.time : 0;
}

OptionalTime LoadedDate(std::time_t stored) {
    OptionalTime date;
    if (stored != 0) {
        date.Set(stored);
    }
    return date;
}

// The date as the descriptions of initial bank sets begin: "%d-%m-%y: ".
std::string DescriptionDate(std::time_t now) {
    return FormatLocalTime(now, "%d-%m-%y: ");
}

std::string CurrentBanksDescription(const std::string& serial) {
    return "Current banks (Serial: " + serial + ")";
}

} // namespace

void CORecBank::DoFieldExchange(CFieldExchange& fx) {
    fx.Long("ID", m_ID);
    fx.Integer("Filter", m_Filter);
    fx.Integer("Bank", m_Bank);
    fx.Text("GasName", m_GasName);
    fx.Single("MW", m_MW);
    fx.Date("ZeroDate", m_ZeroDate);
    fx.Single("ConcOffset", m_ConcOffset);
    fx.Date("HumiDate", m_HumiDate);
    fx.Single("HumiGain", m_HumiGain);
    fx.Date("SpanDate", m_SpanDate);
    fx.Byte("TwoPoint", m_TwoPoint);
    fx.Single("SpanLow", m_SpanLow);
    fx.Single("SpanHigh", m_SpanHigh);
    fx.Date("CrosDate", m_CrosDate);
    fx.Single("Cross1", m_Cross[0]);
    fx.Single("Cross2", m_Cross[1]);
    fx.Single("Cross3", m_Cross[2]);
    fx.Single("Cross4", m_Cross[3]);
}

void CORecBank::StoreBank(std::int32_t setId, int filter, int bank, const FilterBank& fb) {
    BeginStoreBank(setId, filter, bank);
    m_GasName = fb.gasName.Str();
    m_TwoPoint = fb.twoPointSpan;
    m_MW = StoredMolWeight(fb.molecularWeight);
    m_ZeroDate = StoredDate(fb.zeroDate);
    m_HumiDate = StoredDate(fb.humidityDate);
    m_SpanDate = StoredDate(fb.spanDate);
    m_CrosDate = StoredDate(fb.crossDate);
    m_SpanLow = StoredFactor(fb.spanFactor1);
    m_SpanHigh = StoredFactor(fb.spanFactor2);
    m_ConcOffset = StoredFactor(fb.offsetFactor);
    m_HumiGain = StoredFactor(fb.humidityFactor);
    const auto others = CrossFilters(filter);
    for (std::size_t i = 0; i < others.size(); ++i) {
        m_Cross[i] = StoredFactor(fb.crossFactors[others[i]]);
    }
    Update();
    KillPoint("filter-row");
}

bool CORecBank::LoadBank(std::int32_t setId, int filter, int bank, FilterBank& fb) {
    if (!SeekBank(setId, filter, bank)) {
        return false;
    }
    fb.gasName.Assign(LoadedGasName(m_GasName));
    // The weight is read as stored: a missing weight, written as 1.0, comes back as 1.0, not as
    // the no-value marker.
    fb.molecularWeight = m_MW;
    fb.twoPointSpan = m_TwoPoint != 0 ? 1 : 0;
    fb.zeroDate = LoadedDate(m_ZeroDate);
    fb.humidityDate = LoadedDate(m_HumiDate);
    fb.spanDate = LoadedDate(m_SpanDate);
    fb.crossDate = LoadedDate(m_CrosDate);
    fb.spanFactor1 = LoadedFactor(m_SpanLow);
    fb.spanFactor2 = LoadedFactor(m_SpanHigh);
    fb.offsetFactor = LoadedFactor(m_ConcOffset);
    fb.humidityFactor = LoadedFactor(m_HumiGain);
    const auto others = CrossFilters(filter);
    for (std::size_t i = 0; i < others.size(); ++i) {
        fb.crossFactors[others[i]] = LoadedFactor(m_Cross[i]);
    }
    return true;
}

void CORecBank::StoreWaterBank(std::int32_t setId, const WaterCalibration& water) {
    // Only the dates and the span and offset factors come from the calibration; the other fields
    // keep a fresh FilterBank's values.
    FilterBank fb;
    fb.gasName.Assign(WaterGasName);
    fb.molecularWeight = WaterMolWeight;
    fb.zeroDate = water.zeroDate;
    fb.spanDate = water.spanDate;
    fb.spanFactor1 = water.spanFactor;
    fb.offsetFactor = water.offsetFactor;
    StoreBank(setId, WaterFilterIndex, 0, fb);
}

bool CORecBank::LoadWaterBank(std::int32_t setId, WaterCalibration& water) {
    FilterBank fb;
    if (!LoadBank(setId, WaterFilterIndex, 0, fb)) {
        return false;
    }
    water.zeroDate = fb.zeroDate;
    water.spanDate = fb.spanDate;
    // The dates above are copied even when unset, so an unset stored date clears the calibration's
    // date; the factors are not treated that way.
    if (fb.spanFactor1 != NoValue) {
        water.spanFactor = fb.spanFactor1;
    }
    if (fb.offsetFactor != NoValue) {
        water.offsetFactor = fb.offsetFactor;
    }
    return true;
}

bool CORecBank::LoadBankOfSet(std::int32_t setId, int& filter, int& bank, FilterBank& fb) {
    // Short-circuits: LoadBank runs only when a row was found, and it seeks again by the filter
    // and bank that row holds.
    return FindBankOfSet(setId, filter, bank) && LoadBank(setId, filter, bank, fb);
}

bool CORecBank::SeekBank(std::int32_t setId, int filter, int bank) {
    // Example: set 7, filter 2, bank 3 gives [ID] = 7 AND [Filter] = 2 AND [Bank] = 3; only
    // numbers go into the filter text.
    m_strFilter = IdFilter(setId) + " AND [Filter] = " + std::to_string(filter) +
                  " AND [Bank] = " + std::to_string(bank);
    QueryWithReconnect(*this);
    m_strFilter.clear();
    return !IsEOF();
}

void CORecBank::BeginStoreBank(std::int32_t setId, int filter, int bank) {
    // Seeking first makes a repeated store of the same set, filter and bank overwrite its row
    // rather than add a second one.
    if (SeekBank(setId, filter, bank)) {
        Edit();
    } else {
        AddNew();
    }
    m_ID = setId;
    m_Filter = static_cast<std::int16_t>(filter);
    m_Bank = static_cast<std::int16_t>(bank);
}

bool CORecBank::FindBankOfSet(std::int32_t setId, int& filter, int& bank) {
    m_strFilter = IdFilter(setId);
    QueryWithReconnect(*this);
    m_strFilter.clear();
    if (IsEOF()) {
        return false;
    }
    filter = m_Filter;
    bank = m_Bank;
    return true;
}

float CORecBank::StoredFactor(float value) {
    return value == NoValue ? MissingFactor : value;
}

float CORecBank::LoadedFactor(float stored) {
    // A threshold rather than equality with 1e20: every stored value from 1e19 up reads as
    // missing, not only the written marker.
    return stored >= MissingFactorLimit ? NoValue : stored;
}

float CORecBank::StoredMolWeight(float value) {
    return value == NoValue ? 1.0f : value;
}

std::string CORecBank::LoadedGasName(std::string stored) {
    // Blanks are removed before the length check, so trailing padding does not count toward the 30
    // bytes.
    while (!stored.empty() && stored.back() == ' ') {
        stored.pop_back();
    }
    if (stored.size() > MaxGasName) {
        // Cut before a character that would not fit whole (the text is UTF-8).
        std::size_t length = MaxGasName;
        // Steps back while the byte at the cut is a UTF-8 continuation byte (10xxxxxx). Example:
        // in a 33-byte name whose zero-based bytes 29 and 30 form one character, the cut moves to
        // 29 and that character is dropped whole.
        while (length > 0 && (static_cast<unsigned char>(stored[length]) & 0xC0) == 0x80) {
            --length;
        }
        stored.resize(length);
    }
    return stored;
}

void CORecBankSet::DoFieldExchange(CFieldExchange& fx) {
    fx.Long("ID", m_ID);
    fx.Byte("SetType", m_SetType);
    fx.Text("SerialNum", m_SerialNum);
    fx.Date("SaveDate", m_SaveDate);
    fx.Text("Desc", m_Desc);
    fx.Text("UANum1", m_UANum[0]);
    fx.Text("UANum2", m_UANum[1]);
    fx.Text("UANum3", m_UANum[2]);
    fx.Text("UANum4", m_UANum[3]);
    fx.Text("UANum5", m_UANum[4]);
}

std::int32_t CORecBankSet::FindBankSet(std::uint8_t type, const std::string& serial) {
    // The type goes into the filter text as a number; the serial is a bound parameter. Both are
    // cleared after the query so that later queries are not narrowed.
    m_strFilter = "[SetType] = " + std::to_string(type) + " AND [SerialNum] = ?";
    m_params = {DbValue::Text(serial)};
    QueryWithReconnect(*this);
    m_strFilter.clear();
    m_params.clear();
    return IsEOF() ? -1 : m_ID;
}

std::int32_t CORecBankSet::FindFreeBankSetId() {
    // One query per ID, counting up from 0, so the IDs of removed sets are reused. Example: with
    // sets 0, 1 and 3 stored, the third query finds no row and 2 is returned.
    for (std::int32_t n = 0; n <= HighestSetId; ++n) {
        m_strFilter = IdFilter(n);
        QueryWithReconnect(*this);
        if (IsEOF()) {
            m_strFilter.clear();
            return n;
        }
    }
    m_strFilter.clear();
    return -1;
}

void CORecBankSet::SetBankSetSetup(const MonitorSetup& setup) {
    setup_ = setup;
    setupValid_ = true;
}

std::int32_t CORecBankSet::SaveBankSet(std::uint8_t type, const std::string& serial,
                                       const std::string& description) {
    std::int32_t id = -1;
    // Only types 0 and 1 look for an existing set to update in place. That set keeps its stored
    // type, serial and description, and only its date and UA numbers are rewritten.
    if (type == BankSetInitial || type == BankSetCurrent) {
        id = FindBankSet(type, serial);
        if (id >= 0) {
            Edit();
        }
    }
    if (id < 0) {
        id = FindFreeBankSetId();
        if (id < 0) {
            return -1;
        }
        AddNew();
        m_ID = id;
        m_SetType = type;
        m_SerialNum = serial;
        m_Desc = description;
    }
    m_SaveDate = std::time(nullptr);
    for (std::size_t filter = 0; filter < m_UANum.size(); ++filter) {
        m_UANum[filter] = setup_.channels[filter].uaNumber.Str();
    }
    Update();
    return id;
}

bool CORecBankSet::OpenBankSet(std::int32_t setId) {
    m_strFilter = IdFilter(setId);
    QueryWithReconnect(*this);
    m_strFilter.clear();
    return !IsEOF();
}

std::string CORecBankSet::GetSetUaNumber(int filter) const {
    return filter >= 0 && filter < 5 ? m_UANum[static_cast<std::size_t>(filter)] : std::string();
}

bool CORecBankSet::StoreAsOneChange(const std::function<bool()>& write) {
    // Closed so that it can be reopened on the new connection, which the set-row writes made
    // inside write then use.
    if (IsOpen()) {
        Close();
    }
    auto connection = std::make_shared<CDatabase>();
    connection->Open(GetDefaultConnect());
    SetDatabase(connection);
    connection_ = connection;
    bool stored = false;
    {
        // The change is committed only when write returns true; a false return, or an exception
        // out of write, ends the scope without Commit.
        TransactionScope change(*connection);
        stored = write();
        if (stored) {
            change.Commit();
        }
    }
    Close();
    SetDatabase(nullptr);
    connection_.reset();
    return stored;
}

void CORecBankSet::StoreBanks(std::int32_t setId, const std::function<bool(int filter, int bank)>& kept) {
    ScreenWaitCursor wait;
    CORecBank banks;
    // On the connection of the change under way, if any: a set is stored whole or not at all.
    banks.SetDatabase(connection_);
    // With kept empty every bank is stored; otherwise only the banks for which kept returns false
    // are stored.
    const auto stored = [&kept](int filter, int bank) { return !kept || !kept(filter, bank); };
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            if (stored(filter, bank)) {
                banks.StoreBank(
                    setId, filter, bank,
                    setup_.channels[static_cast<std::size_t>(filter)].banks[static_cast<std::size_t>(bank)]);
            }
        }
    }
    if (stored(WaterFilterIndex, 0)) {
        banks.StoreWaterBank(setId, setup_.water.calibration);
    }
}

bool CORecBankSet::LoadBankSet(std::int32_t setId) {
    ScreenWaitCursor wait;
    // A set with no [BankSet] row keeps the setup's UA numbers and still has its banks read.
    if (OpenBankSet(setId)) {
        for (std::size_t filter = 0; filter < m_UANum.size(); ++filter) {
            setup_.channels[filter].uaNumber.Assign(
                std::string_view(m_UANum[filter]).substr(0, decltype(FilterChannel::uaNumber)::Capacity));
        }
    }
    CORecBank banks;
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            // Stops at the first missing bank; the banks read before it stay in the carried setup,
            // so on false the setup is partly overwritten.
            if (!banks.LoadBank(setId, filter, bank,
                                setup_.channels[static_cast<std::size_t>(filter)]
                                    .banks[static_cast<std::size_t>(bank)])) {
                return false;
            }
        }
    }
    return banks.LoadWaterBank(setId, setup_.water.calibration);
}

bool CORecBankSet::LoadCurrentBanks(const std::string& serial, MonitorFilterInfo& monitor) {
    const std::int32_t current = FindBankSet(BankSetCurrent, serial);
    if (current >= 0) {
        return LoadBankSet(current);
    }
    ShowMessage(GetDataStringIds().monitorNotKnown);
    if (!monitor.RetrieveFilterInfo()) {
        return false;
    }
    SetBankSetSetup(monitor.GetSetup());
    const std::string initialDescription =
        DescriptionDate(std::time(nullptr)) + "Initial banks (Serial: " + serial + ")";
    // Both sets with all their banks, or nothing: a set broken off would make the monitor unusable.
    return StoreAsOneChange([&] {
        // Initial set first, then current, each with all its banks. When no ID is free the lambda
        // returns false and nothing is committed.
        for (const auto& [type, description] : {std::pair{BankSetInitial, initialDescription},
                                                std::pair{BankSetCurrent, CurrentBanksDescription(serial)}}) {
            const std::int32_t id = SaveBankSet(type, serial, description);
            if (id < 0) {
                return false;
            }
            StoreBanks(id);
        }
        return true;
    });
}

bool CORecBankSet::SaveUploadedBanks(std::uint8_t type, const std::string& description, int filter, int bank,
                                     const MonitorFilterInfo& monitor) {
    const DataStringIds& ids = GetDataStringIds();
    const bool waterBank = filter >= GasFilterCount;
    // Checked first, so a bad bank throws before the identity check. For types other than 3,
    // filter and bank are not checked at all.
    if (type == BankSetOneBank && !waterBank && (filter < 0 || bank < 0 || bank >= BanksPerFilter)) {
        throw std::out_of_range("No bank " + std::to_string(bank) + " of filter " + std::to_string(filter));
    }
    if (!monitor.HasMonitorIdentity()) {
        ShowMessage(ids.noMonitorIdForUpload);
        return false;
    }
    // Cleared only when no set ID is free; the message below depends on this flag, not on the
    // result of StoreAsOneChange.
    bool created = true;
    StoreAsOneChange([&] {
        // The serial number comes from the carried setup; the monitor argument is only asked
        // whether it is identified.
        const std::int32_t id = SaveBankSet(type, setup_.serialNumber.Str(), description);
        if (id < 0) {
            created = false;
            return false;
        }
        if (type != BankSetOneBank) {
            StoreBanks(id);
            return true;
        }
        CORecBank banks;
        banks.SetDatabase(connection_);
        if (waterBank) {
            banks.StoreWaterBank(id, setup_.water.calibration);
        } else {
            banks.StoreBank(
                id, filter, bank,
                setup_.channels[static_cast<std::size_t>(filter)].banks[static_cast<std::size_t>(bank)]);
        }
        return true;
    });
    if (!created) {
        ShowMessage(ids.unableToCreateFilterCopy);
    }
    return created;
}

std::vector<BankSetListEntry> CORecBankSet::ReadBankSetList(std::uint8_t type, const std::string& serial) {
    // Reads the whole table unfiltered and matches type and serial here, row by row, so the query
    // text carries no serial.
    m_strFilter.clear();
    m_params.clear();
    QueryWithReconnect(*this);
    std::vector<BankSetListEntry> sets;
    for (; !IsEOF(); MoveNext()) {
        const bool typeMatches =
            m_SetType == type || (type == BankSetUploaded && m_SetType == BankSetInitial);
        if (typeMatches && m_SerialNum == serial) {
            sets.push_back({m_ID, m_Desc});
        }
    }
    return sets;
}

void CORecBankSet::ListBankSets(std::uint8_t type, const std::string& serial, QListWidget& listBox) {
    listBox.clear();
    try {
        for (const BankSetListEntry& set : ReadBankSetList(type, serial)) {
            auto* item = new QListWidgetItem(QString::fromStdString(set.description), &listBox);
            item->setData(Qt::UserRole, set.id);
        }
    } catch (const CException& e) {
        ShowExceptionMessage(e);
    }
}
