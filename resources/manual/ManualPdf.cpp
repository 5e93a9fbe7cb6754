// Lays the manual, written as HTML beside its pictures, out on A4 pages and writes it as PDF.
//   tarn_manual_pdf INPUT.html OUTPUT.pdf
#include "ManualDocument.h"
#include "ManualPages.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

// Checks for exactly two arguments (exit code 2 otherwise) and sets QT_QPA_PLATFORM to offscreen
// when it is unset or empty, before QGuiApplication is built, so the tool runs without a display.
// It then loads the manual, lays it out on a PDF writer through ManualPages and prints it. A load
// error, a failed Print, or an output that is missing or empty afterwards gives exit code 1.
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

    QString error;
    const std::unique_ptr<QTextDocument> manual = LoadManual(input, error);
    if (!manual) {
        std::fprintf(stderr, "tarn_manual_pdf: %s\n", qPrintable(error));
        return 1;
    }
    QPdfWriter writer(output);
    writer.setTitle(QStringLiteral("TarnPC Software Manual"));
    writer.setCreator(QStringLiteral("TarnPC Software"));
    const ManualPages pages(*manual, writer);
    if (!pages.Print() || !QFileInfo(output).isFile() || QFileInfo(output).size() == 0) {
        std::fprintf(stderr, "tarn_manual_pdf: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
