#include "OpenManual.h"

#include "DataStringIds.h"
#include "Messages.h"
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
    bool opened = false;
    {
        ScreenWaitCursor wait;
        std::error_code error;
        opened = std::filesystem::is_regular_file(manual, error) &&
                 QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(manual.string())));
    }
    if (!opened) {
        ShowMessage(ids.unableToOpenManual);
    }
    return opened;
}
