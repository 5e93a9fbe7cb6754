/*
 * Draws the caller's picture twice, once into an SVG buffer and once into a white bitmap, then
 * hands both forms to the clipboard as one MIME object.
 */
#include "ClipboardPicture.h"

#include "DeviceContext.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

void CopyPictureToClipboard(QSize size, int logPixelsY, const QString& description,
                            const std::function<void(DeviceContext&)>& draw) {
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    {
        // The generator and its painter live in this inner scope so the painter ends and the SVG
        // is finished before svg.data() is read below.
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(logPixelsY);
        generator.setDescription(description);
        QPainter painter(&generator);
        DeviceContext dc(painter, size, logPixelsY, false);
        draw(dc);
    }
    // expandedTo keeps the bitmap at least 1x1, so a zero or negative size still gives a valid
    // image.
    QImage bitmap(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        DeviceContext dc(painter, size, logPixelsY, false);
        draw(dc);
    }
    // The clipboard takes ownership of the MIME data once it is set, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"), svg.data());
    data->setImageData(bitmap);
    QGuiApplication::clipboard()->setMimeData(data);
}
