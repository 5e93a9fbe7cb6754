#pragma once

#include "PresentationApp.h"

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

class QWidget;
class WindowData;
class WindowSettings;

// Asks where the export goes: the chosen path, or none when the user cancelled.
using ExportPathChooser = std::function<std::optional<std::filesystem::path>(QWidget* parent)>;

// The file dialog of the export: "Export (Active Window)", "Export.txt" in text files, asking
// before an existing file is replaced.
std::optional<std::filesystem::path> ChooseExportPath(QWidget* parent);

// Export Measurements of a window: the file is chosen and written; a file that cannot be created
// (153) or written completely (152) is reported, and no cut-short file is left.
void ExportWindowMeasurements(const WindowSettings& settings, WindowData& data, QWidget* parent,
                              const ExportPathChooser& choosePath);

// Installs the presentation program's forms of the shared code: the windows' command ids, sheets,
// event visibility, new-window sheets and export; the molecular weights stored with the task;
// the cursor-interval zoom; filters known only from the task; and the program's string ids.
void InstallPresentationForms(ExportPathChooser choosePath = ChooseExportPath);

// The window kinds and dialogs the presentation program runs with.
PresentationParts PresentationProgramParts();
