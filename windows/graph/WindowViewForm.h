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

// A command of the program that the graphic and numeric windows handle (and so is available only
// while one of them is active): its id and handler.
using WindowProgramCommand = std::pair<int, std::function<void()>>;

// What the graphic and numeric windows of the running program add to the shared views: further ids
// of their range commands, the program's own window commands, and what is drawn over a graph's
// plot area and a table's rows. The measurement form adds nothing; the calibration program installs
// a form with its command numbers, Mark Interval and the marked intervals.
class WindowViewForm {
public:
    virtual ~WindowViewForm() = default;

    // Pairs of a command id of the windows (the online program's) and the id the program also
    // gives that command.
    virtual std::vector<std::pair<int, int>> CommandAliases() const { return {}; }
    virtual std::vector<WindowProgramCommand> ProgramCommands() const { return {}; }
    // Draws into the plot area of a graph (the surface origin at its top left) after the line along
    // its top and before the curves.
    virtual void DrawOverGraph(int plotWidth, int plotHeight, const WindowSettings& settings,
                               DrawSurface& surface) const;
    // Draws over the rows of a table that shows the measurements firstNumber to lastNumber (none
    // when lastNumber lies before firstNumber), after the rows and before the cursor lines.
    virtual void DrawOverTable(std::int32_t firstNumber, std::int32_t lastNumber, int rowHeight,
                               int tableWidth, DeviceContext& dc, const QFont& font) const;
};

// The form of the running program; the measurement form until a program installs another.
const WindowViewForm& GetWindowViewForm();
void InstallWindowViewForm(std::unique_ptr<WindowViewForm> form);
