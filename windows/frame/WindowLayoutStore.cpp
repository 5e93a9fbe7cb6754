/*
 * Saves the task's open windows as rows of the open-windows table and reopens them. Saving writes
 * one row per stored view: the frame's StoreFramePlacement goes into SetStoredPlacement, the
 * view's optional SaveWindowSettings goes into StoreWindowSettings, and then its columns are
 * saved, keyed on the row's ID. Restoring walks the rows with restoring_ set and sends each type's
 * open command. The frame being created reads the current row through IsRestoring and
 * GetStoredPlacement, so row_ is shared state that must stay on that row meanwhile.
 */
#include "WindowLayoutStore.h"

#include "ChildFrame.h"
#include "DataStringIds.h"
#include "DbException.h"
#include "FramePlacement.h"
#include "MessageSink.h"
#include "Messages.h"
#include "StoredWindow.h"
#include "SystemDatabase.h"
#include "TaskChange.h"
#include "TextTable.h"
#include "View.h"
#include "WindowLayoutRows.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>
#include <string>

namespace {

constexpr int LargestExtent = 16384;
// The part of a restored window that must lie on the desktop, so that it can be grabbed.
constexpr int SmallestVisiblePart = 16;
constexpr QSize FallbackDesktop{1024, 768};

QSize DesktopSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableVirtualGeometry().size() : FallbackDesktop;
}

QRect StoredRect(const CORecOpenWindows& row) {
    // Right and bottom are stored exclusive: left 10 with width 200 is stored as right 210 and
    // restored as right 209, which gives width 200 again.
    return QRect(QPoint(row.m_Left, row.m_Top), QPoint(row.m_Right - 1, row.m_Bottom - 1));
}

void ReportDroppedWindow(const CORecOpenWindows& row) {
    const int id = GetDataStringIds().databaseError;
    const std::string detail = "A stored window was left out: type " + std::to_string(row.m_WindowType) +
                               ", place " + std::to_string(row.m_Left) + ", " + std::to_string(row.m_Top) +
                               " to " + std::to_string(row.m_Right) + ", " + std::to_string(row.m_Bottom) +
                               ".";
    GetMessageSink().Show({id, LoadStringText(id) + "\n\n" + detail});
}

// Sets the flag for the lifetime of the guard.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

void WindowLayoutStore::Connect(CommandSender send, TaskViewList views) {
    send_ = std::move(send);
    views_ = std::move(views);
}

void WindowLayoutStore::GetStoredPlacement(std::int32_t& style, QRect& rect) const {
    style = row_.m_WindowStyle;
    rect = StoredRect(row_);
}

void WindowLayoutStore::LoadWindowSettings(WindowSettings& settings) const {
    ::LoadWindowSettings(row_, settings);
    try {
        LoadWindowColumns(row_.m_ID, settings);
    } catch (const CException& e) {
        // A failure in the columns is reported but keeps the settings already loaded from the row.
        ShowExceptionMessage(e);
    }
}

void WindowLayoutStore::SetStoredPlacement(int id, std::int32_t style, const QRect& rect) {
    // The ID written is the z-order index, which also keys the window's columns.
    row_.m_ID = id;
    row_.m_WindowStyle = style;
    row_.m_Left = static_cast<std::int16_t>(rect.left());
    row_.m_Top = static_cast<std::int16_t>(rect.top());
    row_.m_Right = static_cast<std::int16_t>(rect.left() + rect.width());
    row_.m_Bottom = static_cast<std::int16_t>(rect.top() + rect.height());
}

void WindowLayoutStore::StoreWindowSettings(const WindowSettings& settings) {
    ::StoreWindowSettings(settings, row_);
    rowSettings_ = &settings;
}

// Rejects empty or negative sizes and any side above 16384 before the desktop test.
bool WindowLayoutStore::IsSoundPlacement(const QRect& rect, QSize desktop) {
    if (rect.width() <= 0 || rect.height() <= 0 || rect.width() > LargestExtent ||
        rect.height() > LargestExtent) {
        return false;
    }
    const QRect visible = rect.intersected(QRect(QPoint(0, 0), desktop));
    // A window at left -500 that is 510 wide keeps only 10 pixels on the desktop and is dropped.
    return visible.width() >= SmallestVisiblePart && visible.height() >= SmallestVisiblePart;
}

void WindowLayoutStore::RestoreOpenWindows() {
    if (!send_) {
        return;
    }
    bool any = false;
    {
        FlagGuard restoring(restoring_);
        try {
            // Reads the highest index first, so the frame activated last is opened last.
            row_.m_strSort = "[ID] DESC";
            if (row_.IsOpen()) {
                row_.Close();
            }
            row_.Open(CRecordset::snapshot);
            for (; !row_.IsEOF(); row_.MoveNext()) {
                any = true;
                RestoreRow();
            }
            row_.Close();
        } catch (const CException& e) {
            ShowExceptionMessage(e);
        }
    }
    // Only an empty or unreadable table opens a new graphic window; a table whose rows were all
    // dropped does not.
    if (!any) {
        send_(NewGraphicWindow);
    }
}

void WindowLayoutStore::RestoreRow() {
    const int type = row_.m_WindowType;
    if (type < 0 || type >= static_cast<int>(typeCommands_.size()) ||
        !IsSoundPlacement(StoredRect(row_), DesktopSize())) {
        ReportDroppedWindow(row_);
        return;
    }
    // A type whose command is 0 is skipped without a report.
    if (const int command = typeCommands_[static_cast<std::size_t>(type)]; command != 0) {
        send_(command);
    }
}

std::string WindowLayoutStore::SaveOpenWindows() {
    // Nothing goes into a task whose file went while it was open (that was said when found).
    if (!GetSystemDatabase().IsTaskOpen() || !views_ || !GetSystemDatabase().CheckTaskFile()) {
        // An empty result here means nothing was written, just as it does on success.
        return {};
    }
    try {
        // The old layout is removed before any window is written, and if that fails nothing is
        // written.
        row_.DeleteAllWindows();
    } catch (const CException& e) {
        return DatabaseFailureCause(e);
    }
    // Each window is tried; the first failure says why the layout is not whole.
    std::string failure;
    FlagGuard saving(saving_);
    for (View* view : views_()) {
        if (view == nullptr) {
            continue;
        }
        try {
            SaveView(*view);
        } catch (const CException& e) {
            if (failure.empty()) {
                failure = DatabaseFailureCause(e);
            }
        }
        // Cleared so that one view's settings never travel with the next view's columns.
        rowSettings_ = nullptr;
    }
    if (row_.IsOpen()) {
        row_.Close();
    }
    // Empty when every window was written.
    return failure;
}

void WindowLayoutStore::SaveView(View& view) {
    const auto* window = dynamic_cast<const StoredWindow*>(&view);
    const auto* frame = dynamic_cast<const FramePlacement*>(view.GetParentFrame());
    if (window == nullptr || frame == nullptr) {
        return;
    }
    if (row_.IsOpen()) {
        row_.Close();
    }
    row_.m_strSort.clear();
    row_.Open(CRecordset::dynaset);
    row_.AddNew();
    row_.m_WindowType = static_cast<std::int16_t>(window->StoredWindowType());
    rowSettings_ = nullptr;
    // Placement goes first because it sets the ID that SaveWindowColumns keys on.
    frame->StoreFramePlacement(*this);
    window->SaveWindowSettings(*this);
    if (rowSettings_ != nullptr) {
        SaveWindowColumns(row_.m_ID, *rowSettings_);
    }
    row_.Update();
}

WindowLayoutStore& GetWindowLayoutStore() {
    static WindowLayoutStore store;
    return store;
}
