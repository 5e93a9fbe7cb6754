/*
 * Loads resources from files: an SVG drawn to a pixmap at its default size, and a UTF-8 string
 * table that throws when its file cannot be opened.
 */
#include "ProgramResources.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <stdexcept>

QPixmap RenderSvgPicture(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return QPixmap();
    }
    QPixmap picture(renderer.defaultSize());
    // The pixmap starts uninitialised, so clearing it keeps parts the SVG leaves undrawn
    // see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

StringTable LoadStringTableResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("The string table " + path.toStdString() + " is missing");
    }
    return StringTable::Parse(QString::fromUtf8(file.readAll()));
}
