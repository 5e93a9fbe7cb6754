#pragma once

// The messages of the task dialogs in the online program's string table.
namespace TaskString {
inline constexpr int EnterString = 137;       // "Please enter a string"
inline constexpr int SelectItem = 139;        // "Please select an item"
inline constexpr int StringTooLong = 145;     // "String too long"
inline constexpr int TaskExists = 217;        // "Task already exists\n(Possibly for another Gas Monitor)"
inline constexpr int StartTimeNotValid = 228; // "The starttime is not valid"
inline constexpr int StopTimeNotValid = 230;  // "Stoptime not valid"
} // namespace TaskString
