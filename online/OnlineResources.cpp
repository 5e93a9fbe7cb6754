#include "OnlineResources.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <stdexcept>

namespace {

QPixmap RenderPicture(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return QPixmap();
    }
    QPixmap picture(renderer.defaultSize());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

StringTable LoadStrings() {
    QFile file(QStringLiteral(":/online/online.strings"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("The string table of the online program is missing");
    }
    return StringTable::Parse(QString::fromUtf8(file.readAll()));
}

} // namespace

const StringTable& OnlineStrings() {
    static const StringTable table = LoadStrings();
    return table;
}

QPixmap OnlineSplashPicture() {
    return RenderPicture(QStringLiteral(":/online/splash.svg"));
}

QPixmap OnlineIcon() {
    return RenderPicture(QStringLiteral(":/online/icon.svg"));
}

AboutInfo OnlineAboutInfo() {
    return AboutInfo{QStringLiteral("About Online"),
                     OnlineIcon(),
                     QStringLiteral("Online Version 2.0"),
                     {QStringLiteral("TarnPC Software"),
                      QStringLiteral("Live measurement with the Tarn gas monitor"),
                      QStringLiteral("Measurements are stored in the task databases"),
                      QStringLiteral("The manual opens from the Help menu")}};
}
