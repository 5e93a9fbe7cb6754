#pragma once

#include <QFontMetricsF>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <vector>

// A printer page as a window's printing draws on it: a paint device of the printer's size and
// resolution whose engine keeps, instead of marks on paper, every text with the box it covers on
// the page (and the part of it left visible by the clipping in force), and every line with its
// pen.
class PrintedPage : public QPaintDevice {
public:
    struct Text {
        QString text;
        QRectF box;     // where the text stands on the page
        QRectF visible; // the part of the box inside the clipping (the box when nothing clips)
    };
    struct Line {
        QLineF line;
        QColor color;
        double width;
    };

    PrintedPage(QSize size, int resolution) : engine_(*this), size_(size), resolution_(resolution) {}

    QPaintEngine* paintEngine() const override { return &engine_; }
    QRectF Page() const { return QRectF(QPointF(0, 0), size_); }
    const std::vector<Text>& Texts() const { return texts_; }
    const std::vector<Line>& Lines() const { return lines_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return static_cast<int>(size_.width() * 25.4 / resolution_);
        case PdmHeightMM:
            return static_cast<int>(size_.height() * 25.4 / resolution_);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return resolution_;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(PrintedPage& page) : QPaintEngine(QPaintEngine::AllFeatures), page_(page) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawLines(const QLineF* lines, int count) override {
            for (int i = 0; i < count; ++i) {
                KeepLine(lines[i]);
            }
        }
        void drawLines(const QLine* lines, int count) override {
            for (int i = 0; i < count; ++i) {
                KeepLine(QLineF(lines[i]));
            }
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            const QFontMetricsF metrics(item.font(), &page_);
            const QRectF logical(at.x(), at.y() - metrics.ascent(), item.width(),
                                 metrics.ascent() + metrics.descent());
            const QTransform toPage = painter()->combinedTransform();
            const QRectF box = toPage.mapRect(logical);
            QRectF visible = box;
            if (painter()->hasClipping()) {
                visible = box.intersected(toPage.mapRect(painter()->clipBoundingRect()));
            }
            page_.texts_.push_back({item.text(), box, visible});
        }

    private:
        void KeepLine(const QLineF& line) {
            const QPen pen = painter()->pen();
            page_.lines_.push_back({painter()->combinedTransform().map(line), pen.color(), pen.widthF()});
        }
        PrintedPage& page_;
    };

    mutable Engine engine_;
    QSize size_;
    int resolution_;
    std::vector<Text> texts_;
    std::vector<Line> lines_;
};
