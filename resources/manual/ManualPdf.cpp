// Lays the manual, written as HTML beside its pictures, out on A4 pages and writes it as PDF.
//   tarn_manual_pdf INPUT.html OUTPUT.pdf
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarn_manual_pdf INPUT.html OUTPUT.pdf\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    QFile source(input);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tarn_manual_pdf: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setHtml(QString::fromUtf8(source.readAll()));
    // The pictures go into the document itself (the copy that printing lays out does not load
    // them); one that cannot be read would spoil the layout of the whole manual.
    const QDir folder = QFileInfo(input).absoluteDir();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isImageFormat()) {
                continue;
            }
            const QString name = format.toImageFormat().name();
            const QImage picture(folder.filePath(name));
            if (picture.isNull()) {
                std::fprintf(stderr, "tarn_manual_pdf: the picture %s cannot be read\n", qPrintable(name));
                return 1;
            }
            document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        }
    }

    QPdfWriter writer(output);
    writer.setTitle(QStringLiteral("TarnPC Software Manual"));
    writer.setCreator(QStringLiteral("TarnPC Software"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
    document.print(&writer);
    if (!QFileInfo(output).isFile() || QFileInfo(output).size() == 0) {
        std::fprintf(stderr, "tarn_manual_pdf: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
