#include "ManualPages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <cmath>

namespace {

// The layout measures margins and pictures in pixels of the screen's resolution and scales them to
// the device's.
qreal ScreenDotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? std::round(screen->logicalDotsPerInchY()) : 96.0;
}

} // namespace

ManualPages::ManualPages(QTextDocument& document, QPagedPaintDevice& device)
    : document_(document), device_(device) {
    device_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
    const qreal screenDpi = ScreenDotsPerInch();
    const int twoCentimetres = int(2 / 2.54 * screenDpi);
    margin_ = twoCentimetres * device.logicalDpiY() / screenDpi;
    document_.documentLayout()->setPaintDevice(&device_);
    QTextFrameFormat frame = document_.rootFrame()->frameFormat();
    frame.setMargin(twoCentimetres);
    document_.rootFrame()->setFrameFormat(frame);
    document_.setPageSize(QSizeF(device_.width(), device_.height()));
    document_.documentLayout()->documentSize(); // the layout is lazy: this lays out every page
}

int ManualPages::PageCount() const {
    return document_.pageCount();
}

int ManualPages::PageOfLine(const QTextBlock& block, int line) const {
    const QTextLayout* layout = block.layout();
    const qreal top = document_.documentLayout()->blockBoundingRect(block).top() + layout->lineAt(line).y() -
                      layout->boundingRect().top();
    return int(top / document_.pageSize().height());
}

bool ManualPages::Print() const {
    QPainter painter(&device_);
    if (!painter.isActive()) {
        return false;
    }
    const QSizeF page = document_.pageSize();
    const QFont numberFont = document_.defaultFont();
    const qreal numberBaseline = page.height() - margin_ + QFontMetricsF(numberFont, &device_).ascent() +
                                 5 * device_.logicalDpiY() / 72.0;
    for (int index = 0; index < PageCount(); ++index) {
        if (index > 0) {
            device_.newPage();
        }
        const QRectF view(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        document_.documentLayout()->draw(&painter, context);
        painter.setClipping(false);
        painter.setFont(numberFont);
        const QString number = QString::number(index + 1);
        painter.drawText(qRound(page.width() - margin_ - painter.fontMetrics().horizontalAdvance(number)),
                         qRound(view.top() + numberBaseline), number);
        painter.restore();
    }
    return true;
}
