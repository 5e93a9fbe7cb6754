/*
 * Loads the caption and text from the string table, then runs the settings-upload transaction
 * modally through the base progress dialog and returns its result.
 */
#include "UploadSettingsDialog.h"

#include "OfflineTransactions.h"
#include "TextTable.h"

CUploadSettingsDlg::CUploadSettingsDlg(GasMonitor& monitor, QWidget* parent)
    : TransactionProgressDialog(monitor, false, parent), monitor_(monitor) {
    SetCaption(LoadStringText(CaptionId));
    SetText(LoadStringText(TextId));
}

bool CUploadSettingsDlg::RunUploadSettings() {
    return RunTransaction(CreateUploadSettingsTransaction(monitor_, Client()));
}
