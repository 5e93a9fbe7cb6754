#pragma once

#include "WindowNumbers.h"

#include <functional>

class QWidget;
class WindowData;
class WindowSettings;

// The command ids under which the graphic and numeric windows take their commands; the online
// program's ids unless a program installs its own.
struct WindowCommandIds {
    int windowProperties = 32801;
    int zoomIn = 32824;
    int zoomOut = 32815;
    int leftAxisFromZero = 32816;
    int leftAxisMinToMax = 32817;
    int rightAxisFromZero = 32803;
    int rightAxisMinToMax = 32804;
    int scrollFirst = 187;
    int scrollBack = 188;
    int scrollForward = 189;
    int scrollLast = 190;
    // 0: the program has no export.
    int exportMeasurements = 0;
};

// What the graphic and numeric windows take from the program they run in: their command ids,
// whether they follow live measurements, which events they show, their properties sheets, whether
// a window made by command opens its sheet after its first drawing, and the export of a window.
// The online form until a program installs another.
struct WindowProgramForm {
    // Runs a window's properties sheet; newWindow asks the sheet to start on the whole task.
    // DialogResult of the sheet.
    using PropertiesSheet =
        std::function<int(WindowKind kind, WindowSettings& settings, QWidget* parent, bool newWindow)>;
    // Whether an event mark of the category (EventMarkStyle; -1 the sequence ticks) is shown.
    using EventShown = std::function<bool(const WindowSettings& settings, int category)>;
    using ExportWindow =
        std::function<void(const WindowSettings& settings, WindowData& data, QWidget* parent)>;

    WindowCommandIds ids;
    bool followsMeasurements = true;
    bool newWindowOpensSheet = false;
    // None: the shared sheets; every event shown; no export.
    PropertiesSheet propertiesSheet;
    EventShown eventShown;
    ExportWindow exportWindow;
};

const WindowProgramForm& GetWindowProgramForm();
void InstallWindowProgramForm(WindowProgramForm form);

// Runs the program's properties sheet of a window, or where the program has none the shared one
// (sharedSheet); the sheet's DialogResult.
int RunWindowPropertiesSheet(WindowKind kind, WindowSettings& settings, QWidget* parent, bool newWindow,
                             const std::function<int()>& sharedSheet);
