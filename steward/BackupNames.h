#pragma once

#include "TaskKind.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The names of the files of one backup run, in their order: each as given, but where it would
// meet the name of an earlier file of the run it takes " (2)", " (3)" ... before its extension,
// the first number that meets no name of the run. Names are compared without their case, as the
// file systems of removable disks do.
std::vector<std::string> DistinctFileNames(const std::vector<std::string>& names);

// The message for a chosen file that is not a backup: its title, ".", its extension
// and " is not a valid backup ver. 1.0 file".
std::string NotValidBackupMessage(const std::string& chosenPath);
