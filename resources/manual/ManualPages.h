#pragma once

#include <QRectF>
#include <QTextBlock>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;
class QTextTable;

// The manual laid out on A4 pages of a paged device (the PDF writer): in the device's resolution,
// 2 cm inside the page margins, each page numbered at its foot. The document is laid out as one
// long page and cut into pages where a reader expects the breaks: a chapter begins a page; a
// paragraph leaves neither its first line alone at the foot of a page nor its last line alone at
// the head of the next; a heading stays with the lines after it; a row of a table stays whole; a
// picture shares its page with the last lines of the paragraph that refers to it and the first
// lines of its caption; a chapter's last page holds more than a remnant of a few lines. What must
// go on to the next page takes only what has to go with it, and a picture that misses the rest of
// a page by a little is drawn that little smaller.
class ManualPages {
public:
    // Sets the device's pages and the document's layout up and lays the document out.
    ManualPages(QTextDocument& document, QPagedPaintDevice& device);

    // Where a line is printed: its page (counted from 0), and its top and foot on that page in the
    // device's units.
    struct Place {
        int page = 0;
        qreal top = 0;
        qreal foot = 0;
    };

    int PageCount() const { return int(pageStarts_.size()); }
    Place PlaceOfLine(const QTextBlock& block, int line) const;
    // Where the text goes on each page, in the device's units.
    QRectF TextArea() const;
    // Paints every page onto the device; false when the device cannot be painted on.
    bool Print() const;
    // Paints the page (counted from 0) as Print does, with the painter's origin at its corner.
    void PaintPage(QPainter& painter, int page) const;

private:
    // What a page break may not cut: a line of a paragraph (or a picture), or a row of a table.
    struct Piece {
        qreal top = 0;
        qreal foot = 0;
        QTextBlock block; // of the line; of a row, the first block of its first cell
        int line = 0;     // in its block; of a row, the row in its table
        bool row = false;
        bool chapter = false;      // begins a page in any case
        bool keptWithNext = false; // shares its page with the piece after it
    };

    // A picture that would fit the rest of a page if it were less tall by the excess (in the
    // device's units).
    struct Squeeze {
        QTextBlock picture;
        qreal excess = 0;
    };

    void Paginate();
    void CollectPieces();
    void CollectRows(const QTextTable& table);
    void KeepTogether();
    void CutIntoPages();
    std::size_t LatestBreak(std::size_t start, std::size_t last) const;
    void NoteSqueeze(std::size_t start, std::size_t next);
    void ShrinkPicture(const QTextBlock& block, qreal excess);
    qreal LineTop(const QTextBlock& block, int line) const;
    qreal PageTop(std::size_t page) const; // in the long page
    qreal DrawParagraphFrom(QPainter& painter, const QTextBlock& block, int line, qreal bottom) const;

    QTextDocument& document_;
    QPagedPaintDevice& device_;
    qreal devicePerLayoutUnit_ = 1; // the layout's pixels are the screen's
    qreal margin_ = 0;              // the 2 cm around the text, in the device's units
    qreal textHeight_ = 0;          // of a page, in the device's units
    qreal minimumLastPage_ = 0;     // what a chapter's last page holds at least: five lines
    std::vector<Piece> pieces_;
    std::vector<std::size_t> pageStarts_; // the piece each page begins with
    std::optional<Squeeze> squeeze_;
    std::vector<int> shrunk_; // the blocks whose pictures were made smaller
};
