/*
 * Names the pieces of a backup. TypeWord and KindOfTypeWord map the three kinds to and from their
 * "#DBTYPE:" words, and BackupExtension gives each kind's extension. MakeFileName turns a
 * description into a usable file name, and DistinctFileNames numbers the names of one run that
 * would collide. NotValidBackupMessage builds the message for a chosen file that fails its header
 * check.
 */
#include "BackupNames.h"

#include <QString>
#include <filesystem>
#include <set>

namespace {

// Unicode case folding through QString, so "Run.MEA" and "run.mea" fold alike.
std::string Folded(const std::string& name) {
    return QString::fromStdString(name).toCaseFolded().toStdString();
}

} // namespace

std::string TypeWord(TaskKind kind) {
    switch (kind) {
    case TaskKind::Measurement:
        return "MEAS";
    case TaskKind::Calibration:
        return "MEASCALI";
    case TaskKind::FilterInfo:
        return "SYSTEM";
    }
    // Reached only for a value outside the three kinds.
    return "";
}

std::optional<TaskKind> KindOfTypeWord(std::string_view word) {
    // Searching through TypeWord keeps the two mappings in step.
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

std::vector<std::string> DistinctFileNames(const std::vector<std::string>& names) {
    // Every name as given stays free for its own file, so a later file keeps its name.
    std::set<std::string> given;
    for (const std::string& name : names) {
        given.insert(Folded(name));
    }
    std::set<std::string> used;
    std::vector<std::string> distinct;
    for (const std::string& name : names) {
        std::string chosen = name;
        // A name already used by an earlier file of the run, its case ignored, needs a number.
        if (!used.insert(Folded(name)).second) {
            // The stem is everything before the last dot; a name without a dot is all stem with no
            // extension.
            const std::size_t dot = name.rfind('.');
            const std::string stem = name.substr(0, dot);
            const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
            for (int number = 2;; ++number) {
                chosen = stem + " (" + std::to_string(number) + ")" + extension;
                // With "A.MEA", "A.MEA", "A (2).MEA" the second skips " (2)", which the third is
                // given, and becomes "A (3).MEA"; the third keeps its own name.
                if (!given.contains(Folded(chosen)) && used.insert(Folded(chosen)).second) {
                    break;
                }
            }
        }
        distinct.push_back(std::move(chosen));
    }
    return distinct;
}

std::string NotValidBackupMessage(const std::string& chosenPath) {
    const std::filesystem::path path(chosenPath);
    // extension() includes the dot, which is dropped here and put back below: "x/Run.txt" gives
    // "Run.txt is not a valid backup ver. 1.0 file".
    std::string extension = path.extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    return path.stem().string() + "." + extension + " is not a valid backup ver. 1.0 file";
}
