#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Names of the databases: "SYSTEM", the prototypes "MEAS" and "MEASCALI", and task databases
// named by exactly eight capital letters A to Z.

inline constexpr std::string_view DataSourcePrefix = "VALDOR:";
inline constexpr std::string_view SystemDatabaseName = "SYSTEM";
inline constexpr std::string_view MeasPrototypeName = "MEAS";
inline constexpr std::string_view CaliPrototypeName = "MEASCALI";

// Exactly eight capital letters A to Z.
bool IsTaskDatabaseName(std::string_view name);

// Throws CDBException unless the name is a task database name. A name that comes from a
// database goes into data-source names, connect strings and file paths only after this.
void RequireTaskName(std::string_view name);

// The data-source name and the connect string of a database.
std::string DataSourceName(std::string_view databaseName);
std::string ConnectString(std::string_view databaseName);

// The first candidate name of a task from its description: its first eight characters padded
// with blanks, upper-cased, every character outside A-Z replaced by 'A'.
std::string TaskNameOfDescription(std::string_view description);

// The next candidate after an existing name: an odometer whose least significant position is the
// first character; "ZZZZZZZZ" is followed by "AAAAAAAA".
std::string NextTaskName(std::string name);

// The first candidate of the description for which exists() is false. Gives up (throws
// CDBException) when every name is taken.
std::string DeriveTaskName(std::string_view description,
                           const std::function<bool(const std::string&)>& exists);
