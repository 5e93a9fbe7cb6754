/*
 * Reads the manual's HTML into a QTextDocument and registers each picture it names as an image
 * resource, so the layout can draw every picture.
 */
#include "ManualDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

std::unique_ptr<QTextDocument> LoadManual(const QString& htmlFile, QString& error) {
    QFile source(htmlFile);
    if (!source.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(htmlFile);
        return nullptr;
    }
    auto document = std::make_unique<QTextDocument>();
    // Set before setHtml, so text without a font of its own is set in DejaVu Sans at 10 points.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document->setDefaultFont(font);
    document->setHtml(QString::fromUtf8(source.readAll()));
    const QDir folder = QFileInfo(htmlFile).absoluteDir();
    // Picture names are resolved against the HTML file's folder. The first picture that cannot be
    // read ends the load, and no document is returned. A readable picture is registered under the
    // very name the HTML uses, which is how the layout finds it.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isImageFormat()) {
                continue;
            }
            const QString name = format.toImageFormat().name();
            const QImage picture(folder.filePath(name));
            if (picture.isNull()) {
                error = QStringLiteral("the picture %1 cannot be read").arg(name);
                return nullptr;
            }
            document->addResource(QTextDocument::ImageResource, QUrl(name), picture);
        }
    }
    return document;
}
