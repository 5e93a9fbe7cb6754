#pragma once

#include "Dialog.h"

class QBoxLayout;

// The frame of the settings dialogs: the dialog's own controls above a row of OK, Cancel and
// Help (1148, which opens the manual, as F1 does).
class SettingsDialog : public Dialog {
public:
    static constexpr int HelpId = 1148;
    static constexpr int NoHelp = 0;

    SettingsDialog(int templateId, const QString& caption, QWidget* parent);

protected:
    // Adds OK, Cancel and Help below the content and binds them (Help to the id given); a dialog
    // without help passes NoHelp, one that only reports leaves out Cancel.
    void AddButtons(QBoxLayout& layout, int helpId = HelpId, bool withCancel = true);
    void OnHelp() override;
};
