#include "BankRecordsets.h"

#include "MeasRecord.h"
#include "QueryWithReconnect.h"

#include <cstdio>

namespace {

std::string IdFilter(std::int32_t setId) {
    return "[ID] = " + std::to_string(setId);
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

bool CORecBank::SeekBank(std::int32_t setId, int filter, int bank) {
    m_strFilter = IdFilter(setId) + " AND [Filter] = " + std::to_string(filter) +
                  " AND [Bank] = " + std::to_string(bank);
    QueryWithReconnect(*this);
    m_strFilter.clear();
    return !IsEOF();
}

void CORecBank::BeginStoreBank(std::int32_t setId, int filter, int bank) {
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
    return stored >= MissingFactorLimit ? NoValue : stored;
}

float CORecBank::StoredMolWeight(float value) {
    return value == NoValue ? 1.0f : value;
}

std::string CORecBank::LoadedGasName(std::string stored) {
    while (!stored.empty() && stored.back() == ' ') {
        stored.pop_back();
    }
    if (stored.size() > MaxGasName) {
        stored.resize(MaxGasName);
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
    m_strFilter = "[SetType] = " + std::to_string(type) + " AND [SerialNum] = ?";
    m_params = {DbValue::Text(serial)};
    QueryWithReconnect(*this);
    m_strFilter.clear();
    m_params.clear();
    return IsEOF() ? -1 : m_ID;
}

std::int32_t CORecBankSet::FindFreeBankSetId() {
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

std::int32_t CORecBankSet::SaveBankSet(std::uint8_t type, const std::string& serial,
                                       const std::string& description,
                                       const std::array<std::string, 5>& uaNumbers) {
    std::int32_t id = -1;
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
    m_UANum = uaNumbers;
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
