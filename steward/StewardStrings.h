#pragma once

// The string ids of Steward's string table.
namespace StewardString {
inline constexpr int AboutMenu = 101;               // "&About Steward..."
inline constexpr int ManualFileName = 102;          // "TarnPC Software Manual.pdf"
inline constexpr int DataSourcePrefix = 104;        // "VALDOR:"
inline constexpr int SystemName = 105;              // "SYSTEM"
inline constexpr int BankTable = 106;               // "Bank"
inline constexpr int BankSetTable = 107;            // "BankSet"
inline constexpr int ErrorHandlingDataSource = 108; // "Error handling datasource"
inline constexpr int UnableToOpenManual = 110;      // "Unable to open manual"
} // namespace StewardString
