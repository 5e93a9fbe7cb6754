/*
 * Finds the manual in the base directory under the name held by the manual's string id and hands
 * it to the desktop opener. Both the missing-file case and a failed opener lead to the same
 * "Unable to open manual" message, each with its own explanation of where the file is.
 */
#include "OpenManual.h"

#include "DataStringIds.h"
#include "DesktopOpener.h"
#include "MessageSink.h"
#include "ScreenWaitCursor.h"
#include "SystemDatabase.h"
#include "TextTable.h"

#include <filesystem>

namespace {

// "Unable to open manual" and where the manual is, so that the user can open it another way.
void ReportUnopenedManual(const std::string& where) {
    const DataStringIds& ids = GetDataStringIds();
    GetMessageSink().Show({ids.unableToOpenManual, LoadStringText(ids.unableToOpenManual) + "\n\n" + where});
}

} // namespace

bool OpenManual() {
    const std::filesystem::path manual =
        GetSystemDatabase().GetBaseDirectory() / LoadStringText(GetDataStringIds().manualFileName);
    std::error_code error;
    // The error_code overload does not throw: an unreadable path counts as missing, and so does a
    // folder.
    if (!std::filesystem::is_regular_file(manual, error)) {
        ReportUnopenedManual("The manual's file\n" + manual.string() + "\nis missing.");
        return false;
    }
    ScreenWaitCursor wait;
    OpenWithDesktop(
        manual, [where = "The manual is the file\n" + manual.string() +
                         "\nbut no program to show it could be started."] { ReportUnopenedManual(where); });
    return true;
}
