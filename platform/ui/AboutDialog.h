#pragma once

#include "Dialog.h"

#include <QPixmap>
#include <QString>
#include <QStringList>

// What an About box shows: its caption, the program's icon, the version line and the further
// lines below it.
struct AboutInfo {
    QString caption;
    QPixmap icon;
    QString versionLine;
    QStringList lines;
};

// The About box (dialog 100): the icon and the lines in a group frame, and the OK button.
class CAboutDlg : public Dialog {
public:
    static constexpr int DialogId = 100;

    explicit CAboutDlg(AboutInfo info, QWidget* parent = nullptr);

protected:
    void CreateControls() override;

private:
    AboutInfo info_;
};
