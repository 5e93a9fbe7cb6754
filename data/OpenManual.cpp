#include "OpenManual.h"

#include "DataStringIds.h"
#include "Messages.h"
#include "StringTable.h"
#include "SystemDatabase.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <filesystem>

namespace {

// A wait cursor while the viewer starts, when the program has a screen.
class WaitCursor {
public:
    WaitCursor() : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (active_) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    ~WaitCursor() {
        if (active_) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_;
};

} // namespace

bool OpenManual() {
    const DataStringIds& ids = GetDataStringIds();
    const std::filesystem::path manual =
        GetSystemDatabase().GetBaseDirectory() / LoadStringText(ids.manualFileName);
    bool opened = false;
    {
        WaitCursor wait;
        std::error_code error;
        opened = std::filesystem::is_regular_file(manual, error) &&
                 QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(manual.string())));
    }
    if (!opened) {
        ShowMessage(ids.unableToOpenManual);
    }
    return opened;
}
