/*
 * Gives every settings dialog its caption and a bottom row of buttons bound to ids through Bind;
 * Help calls OnHelp, which here opens the manual.
 */
#include "SettingsDialog.h"

#include "OpenManual.h"
#include "StandardCommands.h"

#include <QBoxLayout>
#include <QPushButton>

SettingsDialog::SettingsDialog(int templateId, const QString& caption, QWidget* parent)
    : Dialog(templateId, parent) {
    setWindowTitle(caption);
}

void SettingsDialog::AddButtons(QBoxLayout& layout, int helpId, bool withCancel) {
    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right end of the row.
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    Bind(DialogResult::Ok, ok);
    buttons->addWidget(ok);
    if (withCancel) {
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        Bind(DialogResult::Cancel, cancel);
        buttons->addWidget(cancel);
    }
    if (helpId != NoHelp) {
        auto* help = new QPushButton(QStringLiteral("&Help"), this);
        Bind(helpId, help);
        connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
        buttons->addWidget(help);
    }
    layout.addLayout(buttons);
}

void SettingsDialog::OnHelp() {
    OpenManual();
}
