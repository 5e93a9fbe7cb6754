#pragma once

#include <QTextBlock>

class QPagedPaintDevice;
class QTextDocument;

// The manual laid out on A4 pages of a paged device (the PDF writer): in the device's resolution,
// 2 cm inside the page margins, each page numbered at its foot.
class ManualPages {
public:
    ManualPages(QTextDocument& document, QPagedPaintDevice& device);

    int PageCount() const;
    // The page (counted from 0) that holds the line of the block.
    int PageOfLine(const QTextBlock& block, int line) const;
    // Paints every page onto the device; false when the device cannot be painted on.
    bool Print() const;

private:
    QTextDocument& document_;
    QPagedPaintDevice& device_;
    qreal margin_ = 0; // the 2 cm around the text, in the device's units
};
