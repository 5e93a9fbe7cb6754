/*
 * Base of the settings dialogs: it sets the caption and adds a right-aligned row of OK, Cancel and
 * Help buttons, where Help opens the manual.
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

void SettingsDialog::AddButtons(QBoxLayout& layout) {
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    // OK is the default button, so Enter presses it; Help is bound to HelpId and is also connected
    // straight to OnHelp.
    ok->setDefault(true);
    Bind(DialogResult::Ok, ok);
    Bind(DialogResult::Cancel, cancel);
    Bind(HelpId, help);
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout.addLayout(buttons);
}

void SettingsDialog::OnHelp() {
    OpenManual();
}
