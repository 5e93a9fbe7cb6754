#include "ManualPages.h"

#include "ManualBlocks.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The layout measures margins and pictures in pixels of the screen's resolution and scales them to
// the device's.
qreal ScreenDotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? std::round(screen->logicalDotsPerInchY()) : 96.0;
}

// A picture's line is as tall as the picture: the paragraphs' wider line spacing would leave a
// quarter of the picture's height empty below it.
void SetPictureLinesSingle(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (IsPictureBlock(block)) {
            QTextBlockFormat format;
            format.setLineHeight(100, QTextBlockFormat::SingleHeight);
            QTextCursor(block).mergeBlockFormat(format);
        }
    }
}

} // namespace

ManualPages::ManualPages(QTextDocument& document, QPagedPaintDevice& device)
    : document_(document), device_(device) {
    device_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
    const qreal screenDpi = ScreenDotsPerInch();
    const int twoCentimetres = int(2 / 2.54 * screenDpi);
    devicePerLayoutUnit_ = device_.logicalDpiY() / screenDpi;
    margin_ = twoCentimetres * devicePerLayoutUnit_;
    textHeight_ = device_.height() - 2 * margin_;
    minimumLastPage_ = 5 * QFontMetricsF(document_.defaultFont(), &device_).lineSpacing();
    document_.documentLayout()->setPaintDevice(&device_);
    QTextFrameFormat frame = document_.rootFrame()->frameFormat();
    frame.setMargin(twoCentimetres);
    document_.rootFrame()->setFrameFormat(frame);
    SetPictureLinesSingle(document_);
    document_.setTextWidth(device_.width()); // one long page
    Paginate();
    while (squeeze_) {
        ShrinkPicture(squeeze_->picture, squeeze_->excess);
        Paginate();
    }
}

void ManualPages::Paginate() {
    document_.documentLayout()->documentSize(); // the layout is lazy: this lays out all of it
    pieces_.clear();
    pageStarts_.clear();
    squeeze_.reset();
    CollectPieces();
    KeepTogether();
    CutIntoPages();
}

void ManualPages::CollectPieces() {
    const QTextTable* lastTable = nullptr;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        if (!IsShownBlock(block)) {
            continue;
        }
        if (const QTextTable* table = QTextCursor(block).currentTable(); table != nullptr) {
            if (table != lastTable) {
                CollectRows(*table);
                lastTable = table;
            }
            continue;
        }
        const QTextLayout* layout = block.layout();
        const bool chapter = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        for (int line = 0; line < layout->lineCount(); ++line) {
            const qreal top = LineTop(block, line);
            pieces_.push_back(
                {top, top + layout->lineAt(line).height(), block, line, false, chapter && line == 0});
        }
    }
}

void ManualPages::CollectRows(const QTextTable& table) {
    std::vector<std::pair<qreal, qreal>> texts; // of each row: the top and foot of its text
    for (int row = 0; row < table.rows(); ++row) {
        qreal top = std::numeric_limits<qreal>::max();
        qreal foot = std::numeric_limits<qreal>::lowest();
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            const QTextBlock last = cell.lastCursorPosition().block();
            for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid();
                 block = block.next()) {
                if (IsShownBlock(block)) {
                    const QTextLine lastLine = block.layout()->lineAt(block.layout()->lineCount() - 1);
                    top = std::min(top, LineTop(block, 0));
                    foot = std::max(foot, LineTop(block, lastLine.lineNumber()) + lastLine.height());
                }
                if (block == last) {
                    break;
                }
            }
        }
        texts.emplace_back(top, foot);
    }
    // The rule between two rows runs halfway between their texts, the table's outer rules as far
    // out from the first and last: a page cut there leaves half of the rule on either page.
    const qreal edge = texts.size() > 1 ? (texts[1].first - texts[0].second) / 2 : 0;
    for (std::size_t row = 0; row < texts.size(); ++row) {
        const qreal top = row == 0 ? texts[row].first - edge : (texts[row - 1].second + texts[row].first) / 2;
        const qreal foot = row + 1 == texts.size() ? texts[row].second + edge
                                                   : (texts[row].second + texts[row + 1].first) / 2;
        pieces_.push_back(
            {top, foot, table.cellAt(int(row), 0).firstCursorPosition().block(), int(row), true, false});
    }
}

// A paragraph's first line and its last share their pages with the line next to them. A heading
// stays with what follows it, a table's first row (its headings) with the row after it, a picture
// with the paragraph before it, which refers to it, and with its caption.
void ManualPages::KeepTogether() {
    for (std::size_t index = 0; index + 1 < pieces_.size(); ++index) {
        Piece& piece = pieces_[index];
        const Piece& next = pieces_[index + 1];
        if (!piece.row && next.block == piece.block) {
            piece.keptWithNext = piece.line == 0 || next.line + 1 == piece.block.layout()->lineCount();
        } else if (piece.row && next.row) {
            piece.keptWithNext = piece.line == 0 && next.line == 1;
        } else {
            const bool heading = !piece.row && IsHeadingBlock(piece.block);
            const bool picture = !piece.row && IsPictureBlock(piece.block);
            const bool nextPicture = !next.row && IsPictureBlock(next.block);
            const bool nextCaption = !next.row && IsNoteBlock(next.block);
            piece.keptWithNext =
                heading || nextPicture || (picture && nextCaption) || (piece.row && piece.line == 0);
        }
    }
}

// Each page takes as many pieces as fit and ends after the last one that may end a page; a chapter
// begins a new page. Where what must stay together is taller than a page, the page is filled. A
// chapter's last page is not left with a remnant of a few lines: it takes more from the page before.
void ManualPages::CutIntoPages() {
    std::size_t start = 0;
    while (start < pieces_.size()) {
        pageStarts_.push_back(start);
        std::size_t end = start + 1; // one past the last piece that fits
        while (end < pieces_.size() && !pieces_[end].chapter &&
               pieces_[end].foot - pieces_[start].top <= textHeight_) {
            ++end;
        }
        if (end == pieces_.size() || pieces_[end].chapter) {
            start = end;
            continue;
        }
        std::size_t next = LatestBreak(start, end);
        if (next == 0) {
            next = end;
        } else if (!squeeze_) {
            NoteSqueeze(start, next);
        }
        std::size_t chapterEnd = next;
        while (chapterEnd < pieces_.size() && !pieces_[chapterEnd].chapter) {
            ++chapterEnd;
        }
        const qreal chapterFoot = pieces_[chapterEnd - 1].foot;
        for (std::size_t earlier = LatestBreak(start, next - 1);
             earlier != 0 && chapterFoot - pieces_[next].top < minimumLastPage_ &&
             chapterFoot - pieces_[earlier].top <= textHeight_;
             earlier = LatestBreak(start, earlier - 1)) {
            next = earlier;
        }
        start = next;
    }
}

// What goes on from next to the following page with a picture would fit on the page that begins
// at start if the picture were a little smaller (by no more than a twentieth): it is drawn so
// much smaller rather than leave its height empty. Each picture is made smaller once at most.
void ManualPages::NoteSqueeze(std::size_t start, std::size_t next) {
    std::size_t last = next; // of what must stay together with the piece at next
    while (last + 1 < pieces_.size() && pieces_[last].keptWithNext) {
        ++last;
    }
    const qreal excess = pieces_[last].foot - pieces_[start].top - textHeight_;
    for (std::size_t index = next; index <= last; ++index) {
        const Piece& piece = pieces_[index];
        const qreal height = piece.foot - piece.top;
        if (!piece.row && IsPictureBlock(piece.block) && excess <= height / 20 &&
            std::find(shrunk_.begin(), shrunk_.end(), piece.block.blockNumber()) == shrunk_.end()) {
            squeeze_ = Squeeze{piece.block, excess};
            return;
        }
    }
}

// Draws the picture of the block less tall by the excess (in the device's units) or a little more,
// keeping its proportions.
void ManualPages::ShrinkPicture(const QTextBlock& block, qreal excess) {
    shrunk_.push_back(block.blockNumber());
    struct Picture {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Picture> pictures; // found before any is changed, which changes the fragments
    for (auto part = block.begin(); !part.atEnd(); ++part) {
        const QTextFragment fragment = part.fragment();
        if (fragment.charFormat().isImageFormat()) {
            pictures.push_back(
                {fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
        }
    }
    for (auto& [position, length, format] : pictures) {
        const QImage picture =
            document_.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
        if (picture.isNull()) {
            continue;
        }
        const qreal height = format.hasProperty(QTextFormat::ImageHeight) ? format.height()
                             : format.hasProperty(QTextFormat::ImageWidth)
                                 ? format.width() * picture.height() / picture.width()
                                 : picture.height();
        const int pixels = int(std::floor(height - excess / devicePerLayoutUnit_));
        format.setHeight(pixels);
        format.setWidth(std::round(qreal(pixels) * picture.width() / picture.height()));
        QTextCursor cursor(&document_);
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

// The latest piece after start and at most last that may begin a page (0 when none may).
std::size_t ManualPages::LatestBreak(std::size_t start, std::size_t last) const {
    for (std::size_t next = last; next > start; --next) {
        if (!pieces_[next - 1].keptWithNext) {
            return next;
        }
    }
    return 0;
}

qreal ManualPages::LineTop(const QTextBlock& block, int line) const {
    return document_.documentLayout()->blockBoundingRect(block).top() + block.layout()->lineAt(line).y();
}

qreal ManualPages::PageTop(std::size_t page) const {
    return pieces_[pageStarts_[page]].top;
}

ManualPages::Place ManualPages::PlaceOfLine(const QTextBlock& block, int line) const {
    const qreal top = LineTop(block, line);
    std::size_t page = 0;
    while (page + 1 < pageStarts_.size() && PageTop(page + 1) <= top) {
        ++page;
    }
    const qreal onPage = top - PageTop(page) + margin_;
    return {int(page), onPage, onPage + block.layout()->lineAt(line).height()};
}

QRectF ManualPages::TextArea() const {
    return QRectF(margin_, margin_, device_.width() - 2 * margin_, textHeight_);
}

bool ManualPages::Print() const {
    QPainter painter(&device_);
    if (!painter.isActive()) {
        return false;
    }
    for (int page = 0; page < PageCount(); ++page) {
        if (page > 0) {
            device_.newPage();
        }
        PaintPage(painter, page);
    }
    return true;
}

void ManualPages::PaintPage(QPainter& painter, int page) const {
    const Piece& first = pieces_[pageStarts_[page]];
    const qreal bottom = std::size_t(page) + 1 < pageStarts_.size()
                             ? PageTop(page + 1)
                             : document_.documentLayout()->documentSize().height();
    painter.save();
    painter.translate(0, margin_ - first.top);
    painter.setClipRect(QRectF(0, first.top, device_.width(), bottom - first.top));
    // The layout draws the last line above its clip as well: out of sight, but in the page's text.
    // A paragraph that goes on from the page before is drawn here line by line, and the layout
    // draws from below it.
    qreal rest = first.top;
    if (!first.row && first.line > 0) {
        rest = DrawParagraphFrom(painter, first.block, first.line, bottom);
    }
    if (rest < bottom) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, rest + 1, device_.width(), bottom - rest - 2);
        context.palette.setColor(QPalette::Text, Qt::black);
        document_.documentLayout()->draw(&painter, context);
    }
    painter.restore();
    const QFont numberFont = document_.defaultFont();
    const qreal numberBaseline = device_.height() - margin_ + QFontMetricsF(numberFont, &device_).ascent() +
                                 5 * device_.logicalDpiY() / 72.0;
    painter.save();
    painter.setFont(numberFont);
    const QString number = QString::number(page + 1);
    painter.drawText(qRound(device_.width() - margin_ - painter.fontMetrics().horizontalAdvance(number)),
                     qRound(numberBaseline), number);
    painter.restore();
}

// Draws the lines of the paragraph from the line on that begin above the bottom; returns the foot
// of the paragraph.
qreal ManualPages::DrawParagraphFrom(QPainter& painter, const QTextBlock& block, int line,
                                     qreal bottom) const {
    const QRectF place = document_.documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    painter.setPen(Qt::black);
    for (; line < layout->lineCount() && LineTop(block, line) < bottom; ++line) {
        layout->lineAt(line).draw(&painter, place.topLeft());
    }
    return place.bottom();
}
