/*
 * Builds the About box from an AboutInfo: the icon beside a column of labels inside a frame, with
 * OK to the right, and fixes the dialog at its preferred size.
 */
#include "AboutDialog.h"

#include "StandardCommands.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(AboutInfo info, QWidget* parent) : Dialog(DialogId, parent), info_(std::move(info)) {
    setWindowTitle(info_.caption);
}

void CAboutDlg::CreateControls() {
    auto* frame = new QGroupBox(this);
    auto* icon = new QLabel(frame);
    icon->setPixmap(info_.icon);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(info_.versionLine, frame));
    for (const QString& line : info_.lines) {
        texts->addWidget(new QLabel(line, frame));
    }
    auto* inside = new QHBoxLayout(frame);
    inside->addWidget(icon, 0, Qt::AlignTop);
    inside->addLayout(texts);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    Bind(DialogResult::Ok, ok);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(ok, 0, Qt::AlignTop);
    // Fixing the size only after every label is added makes the window fit however many lines
    // there are.
    setFixedSize(sizeHint());
}
