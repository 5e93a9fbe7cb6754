#pragma once

#include <QFont>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DeviceContext;
class DrawSurface;
class WindowSettings;

// The command ids under which the graphic and numeric windows take their range commands.
struct WindowCommandIds {
    int zoomIn = 32824;
    int zoomOut = 32815;
    int scrollFirst = 187;
    int scrollBack = 188;
    int scrollForward = 189;
    int scrollLast = 190;
};

// A command of the program that the graphic and numeric windows handle (and so is available only
// while one of them is active): its id and handler.
using WindowProgramCommand = std::pair<int, std::function<void()>>;

// What the graphic and numeric windows of the running program add to the shared views: the ids of
// their range commands, the program's own window commands, and what is drawn over a graph's plot
// area and a table's rows. The measurement form adds nothing; the calibration program installs a
// form with its command numbers, Mark Interval and the marked intervals.
class WindowViewForm {
public:
    virtual ~WindowViewForm() = default;

    virtual WindowCommandIds CommandIds() const { return {}; }
    virtual std::vector<WindowProgramCommand> ProgramCommands() const { return {}; }
    // Draws into the plot area of a graph (the surface origin at its top left) after the line along
    // its top and before the curves.
    virtual void DrawOverGraph(int plotWidth, int plotHeight, const WindowSettings& settings,
                               DrawSurface& surface) const;
    // Draws over the rows of a table whose first row shows firstNumber, after the rows and before
    // the cursor lines.
    virtual void DrawOverTable(std::int32_t firstNumber, int rowHeight, int tableWidth, DeviceContext& dc,
                               const QFont& font) const;

    // The online ids and the program's ids of the range commands that differ.
    std::vector<std::pair<int, int>> RenamedCommands() const;
};

// The form of the running program; the measurement form until a program installs another.
const WindowViewForm& GetWindowViewForm();
void InstallWindowViewForm(std::unique_ptr<WindowViewForm> form);
