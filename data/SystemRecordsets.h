#pragma once

#include "CRecordset.h"

#include <array>
#include <cstdint>
#include <string>

// The recordsets of the system database: all connect to the data source SYSTEM.
class SystemRecordset : public CRecordset {
public:
    std::string GetDefaultConnect() const override;
};

// The screen font as the programs store it: the fields of a Windows LOGFONT.
struct LogFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName; // at most 31 characters

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

inline constexpr std::size_t MaxFaceName = 31;

// The global settings that [Global] holds, owned by the system database object.
struct GlobalSettings {
    std::string openDb; // read and written back unchanged
    std::uint8_t comPort = 0;
    LogFont font;
    std::uint8_t humidityUnit = 0;
    std::uint8_t pressureUnit = 0;
    std::uint8_t temperatureUnit = 0;
    std::uint8_t gasConcUnit = 0;
    std::uint8_t lengthUnit = 0;
    float normTemperature = 0; // in degrees Celsius

    friend bool operator==(const GlobalSettings&, const GlobalSettings&) = default;
};

// [Global]: the one row of global settings.
class CORecGlobal : public SystemRecordset {
public:
    explicit CORecGlobal(GlobalSettings* settings = nullptr) : settings_(settings) {}
    void BindRecord(GlobalSettings* settings) { settings_ = settings; }
    std::string GetDefaultSQL() const override { return "[Global]"; }
    void DoFieldExchange(CFieldExchange& fx) override;

    std::string m_FontFaceName;

private:
    GlobalSettings* settings_;
    GlobalSettings unbound_;
};

// [DBList] (or [DBListCali] in the calibration program): one row per task.
class CORecDBList : public SystemRecordset {
public:
    explicit CORecDBList(std::string table = "[DBList]") : table_(std::move(table)) {}
    // Another list table; takes effect when the recordset is next opened.
    void SetTable(std::string table) { table_ = std::move(table); }
    std::string GetDefaultSQL() const override { return table_; }
    void DoFieldExchange(CFieldExchange& fx) override;

    std::string m_DBName;
    std::string m_DBDesc;
    std::string m_DBSerial;

private:
    std::string table_;
};
