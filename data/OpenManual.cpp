#include "OpenManual.h"

#include "DataStringIds.h"
#include "MessageSink.h"
#include "ScreenWaitCursor.h"
#include "SystemDatabase.h"
#include "TextTable.h"

#include <QDesktopServices>
#include <QUrl>
#include <filesystem>

bool OpenManual() {
    const DataStringIds& ids = GetDataStringIds();
    const std::filesystem::path manual =
        GetSystemDatabase().GetBaseDirectory() / LoadStringText(ids.manualFileName);
    std::error_code error;
    const bool present = std::filesystem::is_regular_file(manual, error);
    bool opened = false;
    if (present) {
        ScreenWaitCursor wait;
        opened = QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(manual.string())));
    }
    if (!opened) {
        // Where the manual is, so that the user can open it another way.
        const std::string where = present ? "The manual is the file\n" + manual.string() +
                                                "\nbut no program to show it could be started."
                                          : "The manual's file\n" + manual.string() + "\nis missing.";
        GetMessageSink().Show(
            {ids.unableToOpenManual, LoadStringText(ids.unableToOpenManual) + "\n\n" + where});
    }
    return opened;
}
