// A picture that misses the rest of a page by a little is drawn that little smaller and stays with
// its paragraph; one that misses it by much goes on to the next page, at its own size, with the last
// lines of the paragraph that refers to it.
#include "ManualPages.h"

#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Short paragraphs of one line each, a paragraph of two lines that refers to the picture, and a
// picture of the height (in pixels), laid out on pages.
class PictureTrial {
public:
    PictureTrial(int fillers, int pictureHeight) : writer_(folder_.filePath(QStringLiteral("trial.pdf"))) {
        QString html;
        for (int filler = 0; filler < fillers; ++filler) {
            html += QStringLiteral("<p>A line of text.</p>");
        }
        html +=
            QStringLiteral("<p>The picture below<br>shows the dialog.</p><p><img src=\"picture.png\"></p>");
        QImage picture(300, pictureHeight, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        document_.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture.png")), picture);
        document_.setHtml(html);
        pages_ = std::make_unique<ManualPages>(document_, writer_);
    }

    QTextBlock Paragraph() const { return document_.lastBlock().previous(); }
    QTextBlock Picture() const { return document_.lastBlock(); }
    ManualPages::Place Place(const QTextBlock& block, int line = 0) const {
        return pages_->PlaceOfLine(block, line);
    }
    qreal PictureHeight() const { return Place(Picture()).foot - Place(Picture()).top; }
    const ManualPages& Pages() const { return *pages_; }

private:
    QTemporaryDir folder_;
    QPdfWriter writer_;
    QTextDocument document_;
    std::unique_ptr<ManualPages> pages_;
};

// The height in pixels of a picture whose foot would fall beyond the text of the first page by the
// share of its own height.
int PictureMissingThePageBy(int fillers, qreal share) {
    const PictureTrial small(fillers, 100);
    const PictureTrial large(fillers, 200);
    const qreal perPixel = (large.PictureHeight() - small.PictureHeight()) / 100;
    const qreal under = small.PictureHeight() - 100 * perPixel; // the line's depth below the picture
    const ManualPages::Place place = small.Place(small.Picture());
    EXPECT_EQ(place.page, 0);
    const qreal room = small.Pages().TextArea().bottom() - place.top;
    return int(std::ceil((room / (1 - share) - under) / perPixel));
}

// The same picture after twenty lines, short of room on their page by the share of its height, and
// alone, where it has room.
struct ShortOfRoom {
    explicit ShortOfRoom(qreal share)
        : height(PictureMissingThePageBy(fillers, share)), crowded(fillers, height), alone(0, height) {}
    static constexpr int fillers = 20;
    const int height;
    const PictureTrial crowded;
    const PictureTrial alone;
};

TEST(PictureFitTest, APictureMissingThePageByALittleIsDrawnThatLittleSmallerBesideItsParagraph) {
    const ShortOfRoom trial(0.02);
    const PictureTrial& crowded = trial.crowded;
    EXPECT_EQ(crowded.Place(crowded.Picture()).page, 0);
    EXPECT_EQ(crowded.Place(crowded.Paragraph(), 0).page, 0);
    EXPECT_LT(crowded.PictureHeight(), trial.alone.PictureHeight());
    EXPECT_GT(crowded.PictureHeight(), 0.95 * trial.alone.PictureHeight());
    EXPECT_LE(crowded.Place(crowded.Picture()).foot, crowded.Pages().TextArea().bottom());
}

TEST(PictureFitTest, APictureMissingThePageByMuchGoesOnWithTheLastLinesOfItsParagraphAtItsOwnSize) {
    const ShortOfRoom trial(0.2);
    const PictureTrial& crowded = trial.crowded;
    EXPECT_EQ(crowded.Place(crowded.Picture()).page, 1);
    EXPECT_EQ(crowded.Place(crowded.Paragraph(), 0).page, 1);
    EXPECT_EQ(crowded.Place(crowded.Paragraph(), 1).page, 1);
    EXPECT_DOUBLE_EQ(crowded.PictureHeight(), trial.alone.PictureHeight());
}

} // namespace
