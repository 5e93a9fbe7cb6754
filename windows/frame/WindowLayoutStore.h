#pragma once

#include "TaskDocumentLinks.h"
#include "TaskRecordsets.h"

#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class View;
class WindowSettings;

// Saves the open windows of the task into its [OpenWindows] and [OpenColumns] rows when the task
// closes, and opens them again, in the same stacking order, places and settings, when it opens.
// While it restores, the frames and views being made take their placement and settings from the
// row being restored; while it saves, they write theirs into the row being written.
class WindowLayoutStore : public OpenWindowsLayout {
public:
    // Sends a window command to the program; gives the views of the task's document in their order.
    using CommandSender = std::function<void(int commandId)>;
    using TaskViewList = std::function<std::vector<View*>()>;

    // The commands that open each stored window type (numeric, graphic, measurement status, alarm
    // status, cursor values).
    static constexpr int NewNumericWindow = 32775;
    static constexpr int NewGraphicWindow = 32774;
    static constexpr int MeasurementStatus = 32809;
    static constexpr int AlarmStatus = 32808;
    static constexpr int CursorValues = 32784;

    // The command that opens each stored window type, indexed by type; 0 for a type the program
    // has no window of (its rows open nothing).
    using TypeCommands = std::array<int, 5>;
    static constexpr TypeCommands OnlineTypeCommands{NewNumericWindow, NewGraphicWindow, MeasurementStatus,
                                                     AlarmStatus, CursorValues};

    void Connect(CommandSender send, TaskViewList views);
    void SetTypeCommands(const TypeCommands& commands) { typeCommands_ = commands; }

    bool IsRestoring() const { return restoring_; }
    bool IsSaving() const { return saving_; }

    // The row being restored.
    void GetStoredPlacement(std::int32_t& style, QRect& rect) const;
    // The row's settings and its stored curves; the curves that cannot be shown are left out
    // with a message.
    void LoadWindowSettings(WindowSettings& settings) const;

    // The row being written.
    void SetStoredPlacement(int id, std::int32_t style, const QRect& rect);
    void StoreWindowSettings(const WindowSettings& settings);

    // Opens the stored windows of the open task, the one furthest back first; a task without
    // stored windows gets one graphic window. Rows that no window can be made from (unknown type,
    // a rectangle off the screen or of no sensible size) are left out with a message.
    void RestoreOpenWindows() override;
    // Replaces the stored windows of the open task by the windows open now. Empty when all were
    // stored, else why the first that failed could not be, without a message: the close says it.
    std::string SaveOpenWindows() override;

    // Whether a stored rectangle can be a window's place: a sensible size with a part of it on a
    // desktop of the given size.
    static bool IsSoundPlacement(const QRect& rect, QSize desktop);

private:
    void RestoreRow();
    // Throws CException when the window cannot be stored.
    void SaveView(View& view);

    bool restoring_ = false;
    bool saving_ = false;
    CORecOpenWindows row_;
    const WindowSettings* rowSettings_ = nullptr;
    CommandSender send_;
    TaskViewList views_;
    TypeCommands typeCommands_ = OnlineTypeCommands;
};

// The one layout store of the program.
WindowLayoutStore& GetWindowLayoutStore();
