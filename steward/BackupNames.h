#pragma once

#include "TaskKind.h"

#include <optional>
#include <string>
#include <string_view>

// The "#DBTYPE:" word of a kind: "MEAS", "MEASCALI" or "SYSTEM".
std::string TypeWord(TaskKind kind);

// The kind of a "#DBTYPE:" word, or nothing for any other word.
std::optional<TaskKind> KindOfTypeWord(std::string_view word);

// The extension of a backup file of a kind: ".MEA", ".CAL" or ".SYB".
std::string BackupExtension(TaskKind kind);

// The description with each of the characters " * / : < > ? \ | replaced by '_'.
std::string MakeFileName(std::string_view description);

// The file name of the first part of a backup: MakeFileName(description) + extension.
std::string BackupFileName(std::string_view description, TaskKind kind);

// The message for a chosen file that is not a backup: its title, ".", its extension
// and " is not a valid backup ver. 1.0 file".
std::string NotValidBackupMessage(const std::string& chosenPath);
