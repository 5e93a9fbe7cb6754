#include "DesktopOpener.h"

#include <QCoreApplication>
#include <QProcess>
#include <memory>

void OpenWithDesktop(const std::filesystem::path& file, std::function<void()> failed) {
    // The application owns the process until it has ended; it then deletes itself.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setObjectName(QString::fromLatin1(DesktopOpenerName));
    // What the opener says goes where the program's own output goes.
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    const auto report = std::make_shared<std::function<void()>>(std::move(failed));
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, report](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0) {
                             (*report)();
                         }
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, report](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             opener->deleteLater();
                             (*report)();
                         }
                     });
    opener->start(QStringLiteral("xdg-open"), {QString::fromStdString(file.string())});
}
