// The real manual laid out on its pages as the build lays it out. A reader never finds a paragraph's
// lone first line at the foot of a page or its lone last line at the head of the next, a heading at
// the foot of a page, a row of a table torn over two pages, a picture on another page than the
// paragraph that refers to it and its caption, or an empty band below a picture; no page is left
// half empty before a chapter ends, no chapter ends on a page of one or two lines, and a page's text
// is what it shows.
#include "ManualPages.h"

#include "ManualBlocks.h"
#include "ManualDocument.h"
#include "PrintedPage.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

std::string Shown(const QTextBlock& block) {
    return IsPictureBlock(block) ? "the picture before \"" + block.next().text().left(50).toStdString() + "\""
                                 : "\"" + block.text().left(60).toStdString() + "\"";
}

QString WithoutSpace(const QString& text) {
    QString kept;
    for (const QChar character : text) {
        if (!character.isSpace()) {
            kept += character;
        }
    }
    return kept;
}

class ManualPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QString error;
        manual_ = LoadManual(QString::fromLocal8Bit(std::getenv("TARN_SOURCE_DIR")) +
                                 QStringLiteral("/resources/manual/manual.html"),
                             error);
        ASSERT_TRUE(manual_) << error.toStdString();
        writer_ = std::make_unique<QPdfWriter>(folder_.filePath(QStringLiteral("manual.pdf")));
        pages_ = std::make_unique<ManualPages>(*manual_, *writer_);
        for (QTextBlock block = manual_->begin(); block.isValid(); block = block.next()) {
            if (IsShownBlock(block)) {
                blocks_.push_back(block);
            }
        }
        ASSERT_GT(blocks_.size(), 200u) << "the whole manual is laid out";
    }

    std::vector<int> LinePages(const QTextBlock& block) const {
        std::vector<int> pages;
        for (int line = 0; line < block.layout()->lineCount(); ++line) {
            pages.push_back(pages_->PlaceOfLine(block, line).page);
        }
        return pages;
    }
    int FirstPage(const QTextBlock& block) const { return pages_->PlaceOfLine(block, 0).page; }
    int LastPage(const QTextBlock& block) const {
        return pages_->PlaceOfLine(block, block.layout()->lineCount() - 1).page;
    }
    // The pages on which a chapter begins.
    std::vector<int> ChapterStarts() const {
        std::vector<int> starts;
        for (const QTextBlock& block : blocks_) {
            if (block.blockFormat().headingLevel() == 1) {
                starts.push_back(FirstPage(block));
            }
        }
        return starts;
    }
    bool EndsChapter(int page) const {
        const std::vector<int> starts = ChapterStarts();
        return page + 1 == pages_->PageCount() ||
               std::find(starts.begin(), starts.end(), page + 1) != starts.end();
    }

    QTemporaryDir folder_;
    std::unique_ptr<QTextDocument> manual_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<ManualPages> pages_;
    std::vector<QTextBlock> blocks_; // in the order of reading
};

TEST_F(ManualPagesTest, NoPageBeginsWithTheLoneLastLineOfAParagraphBegunOnThePageBefore) {
    for (const QTextBlock& block : blocks_) {
        const std::vector<int> pages = LinePages(block);
        if (pages.size() >= 2) {
            EXPECT_EQ(pages[pages.size() - 1], pages[pages.size() - 2])
                << Shown(block) << " ends alone on page " << pages.back() + 1;
        }
    }
}

TEST_F(ManualPagesTest, NoPageEndsWithTheLoneFirstLineOfAParagraph) {
    for (const QTextBlock& block : blocks_) {
        const std::vector<int> pages = LinePages(block);
        if (pages.size() >= 2) {
            EXPECT_EQ(pages[0], pages[1]) << Shown(block) << " begins alone on page " << pages[0] + 1;
        }
    }
}

TEST_F(ManualPagesTest, NoPageEndsWithAHeading) {
    for (std::size_t index = 0; index + 1 < blocks_.size(); ++index) {
        if (IsHeadingBlock(blocks_[index])) {
            EXPECT_EQ(LastPage(blocks_[index]), FirstPage(blocks_[index + 1]))
                << Shown(blocks_[index]) << " ends page " << LastPage(blocks_[index]) + 1;
        }
    }
}

// The paragraph before a picture refers to it; a note right below it is its caption.
TEST_F(ManualPagesTest, APictureSharesItsPageWithTheParagraphThatRefersToItAndItsCaption) {
    int pictures = 0;
    int captions = 0;
    for (std::size_t index = 1; index + 1 < blocks_.size(); ++index) {
        if (!IsPictureBlock(blocks_[index])) {
            continue;
        }
        ++pictures;
        const int page = FirstPage(blocks_[index]);
        EXPECT_EQ(LastPage(blocks_[index - 1]), page) << Shown(blocks_[index]) << " is on page " << page + 1;
        if (IsNoteBlock(blocks_[index + 1])) {
            ++captions;
            EXPECT_EQ(FirstPage(blocks_[index + 1]), page)
                << Shown(blocks_[index]) << " is on page " << page + 1;
        }
    }
    EXPECT_GT(pictures, 0);
    EXPECT_GT(captions, 0);
}

// A picture takes no more room than its own height: below it there is no wider gap than between
// two paragraphs.
TEST_F(ManualPagesTest, APictureLeavesNoBandEmptyBelowIt) {
    const auto gapAfter = [this](std::size_t index) {
        const QTextBlock& block = blocks_[index];
        const ManualPages::Place foot = pages_->PlaceOfLine(block, block.layout()->lineCount() - 1);
        const ManualPages::Place next = pages_->PlaceOfLine(blocks_[index + 1], 0);
        return next.page == foot.page ? next.top - foot.foot : 0.0;
    };
    const auto plain = [](const QTextBlock& block) {
        return !IsHeadingBlock(block) && !IsPictureBlock(block) &&
               QTextCursor(block).currentTable() == nullptr;
    };
    qreal paragraphGap = 0;
    for (std::size_t index = 0; index + 1 < blocks_.size(); ++index) {
        if (plain(blocks_[index]) && plain(blocks_[index + 1])) {
            paragraphGap = std::max(paragraphGap, gapAfter(index));
        }
    }
    ASSERT_GT(paragraphGap, 0);
    for (std::size_t index = 0; index + 1 < blocks_.size(); ++index) {
        if (IsPictureBlock(blocks_[index]) && !IsHeadingBlock(blocks_[index + 1])) {
            EXPECT_LE(gapAfter(index), paragraphGap) << Shown(blocks_[index]);
        }
    }
}

TEST_F(ManualPagesTest, ATableRowStaysOnOnePage) {
    std::map<std::pair<QTextTable*, int>, std::vector<int>> rows;
    for (const QTextBlock& block : blocks_) {
        if (QTextTable* table = QTextCursor(block).currentTable(); table != nullptr) {
            std::vector<int>& pages = rows[{table, table->cellAt(block.position()).row()}];
            const std::vector<int> lines = LinePages(block);
            pages.insert(pages.end(), lines.begin(), lines.end());
        }
    }
    ASSERT_GT(rows.size(), 30u);
    for (const auto& [row, pages] : rows) {
        EXPECT_EQ(*std::min_element(pages.begin(), pages.end()),
                  *std::max_element(pages.begin(), pages.end()))
            << "row " << row.second << " of a table";
    }
}

// Only a chapter's last page may be left with more than half of its height empty: what moves on to
// the next page with a picture or a heading is never so much.
TEST_F(ManualPagesTest, APageBeforeTheLastOfAChapterIsAtLeastHalfFull) {
    std::map<int, qreal> feet; // of each page: the foot of its lowest line
    for (const QTextBlock& block : blocks_) {
        for (int line = 0; line < block.layout()->lineCount(); ++line) {
            const ManualPages::Place place = pages_->PlaceOfLine(block, line);
            feet[place.page] = std::max(feet[place.page], place.foot);
        }
    }
    ASSERT_EQ(int(feet.size()), pages_->PageCount());
    const QRectF text = pages_->TextArea();
    for (const auto& [page, foot] : feet) {
        if (!EndsChapter(page)) {
            EXPECT_GE(foot - text.top(), text.height() / 2) << "page " << page + 1;
        }
    }
}

// A chapter does not end on a page that holds only a remnant of it.
TEST_F(ManualPagesTest, AChapterEndsOnAPageOfMoreThanTwoLines) {
    std::map<int, std::set<qreal>> lines; // of each page: the tops of its lines
    for (const QTextBlock& block : blocks_) {
        for (int line = 0; line < block.layout()->lineCount(); ++line) {
            const ManualPages::Place place = pages_->PlaceOfLine(block, line);
            lines[place.page].insert(place.top);
        }
    }
    for (const auto& [page, tops] : lines) {
        if (EndsChapter(page)) {
            EXPECT_GT(tops.size(), 2u) << "page " << page + 1;
        }
    }
}

// A page's text (what a PDF viewer finds and copies) is what the page shows: no line of the page
// before or after it drawn out of sight. Each line is printed on the page it is placed on.
TEST_F(ManualPagesTest, APageHoldsNoTextOutOfSightAndEachLineOnItsOwnPage) {
    std::vector<QString> texts;
    for (int page = 0; page < pages_->PageCount(); ++page) {
        PrintedPage printed(QSize(writer_->width(), writer_->height()), writer_->logicalDpiY());
        QPainter painter(&printed);
        pages_->PaintPage(painter, page);
        painter.end();
        QString text;
        for (const PrintedPage::Text& drawn : printed.Texts()) {
            EXPECT_FALSE(drawn.visible.isEmpty())
                << "\"" << drawn.text.toStdString() << "\" out of sight on page " << page + 1;
            text += WithoutSpace(drawn.text);
        }
        texts.push_back(text);
    }
    int lines = 0;
    for (const QTextBlock& block : blocks_) {
        for (int line = 0; line < block.layout()->lineCount() && !IsPictureBlock(block); ++line) {
            const QTextLine textLine = block.layout()->lineAt(line);
            const QString text = WithoutSpace(block.text().mid(textLine.textStart(), textLine.textLength()));
            if (!text.isEmpty()) {
                ++lines;
                const int page = pages_->PlaceOfLine(block, line).page;
                EXPECT_TRUE(texts[page].contains(text)) << text.toStdString() << " on page " << page + 1;
            }
        }
    }
    EXPECT_GT(lines, 500);
}

TEST_F(ManualPagesTest, PrintsEveryPage) {
    ASSERT_TRUE(pages_->Print());
    writer_.reset();
    QFile pdf(folder_.filePath(QStringLiteral("manual.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    EXPECT_EQ(content.count("/Type /Page\n"), pages_->PageCount());
}

} // namespace
