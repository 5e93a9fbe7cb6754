#include "BackupNames.h"

#include <filesystem>

std::string TypeWord(TaskKind kind) {
    switch (kind) {
    case TaskKind::Measurement:
        return "MEAS";
    case TaskKind::Calibration:
        return "MEASCALI";
    case TaskKind::FilterInfo:
        return "SYSTEM";
    }
    return "";
}

std::optional<TaskKind> KindOfTypeWord(std::string_view word) {
    for (const TaskKind kind : {TaskKind::Measurement, TaskKind::Calibration, TaskKind::FilterInfo}) {
        if (word == TypeWord(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string BackupExtension(TaskKind kind) {
    switch (kind) {
    case TaskKind::Measurement:
        return ".MEA";
    case TaskKind::Calibration:
        return ".CAL";
    case TaskKind::FilterInfo:
        return ".SYB";
    }
    return "";
}

std::string MakeFileName(std::string_view description) {
    std::string name(description);
    for (char& c : name) {
        if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    return name;
}

std::string BackupFileName(std::string_view description, TaskKind kind) {
    return MakeFileName(description) + BackupExtension(kind);
}

std::string NotValidBackupMessage(const std::string& chosenPath) {
    const std::filesystem::path path(chosenPath);
    std::string extension = path.extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    return path.stem().string() + "." + extension + " is not a valid backup ver. 1.0 file";
}
