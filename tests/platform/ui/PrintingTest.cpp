/*
 * Drives View::PrintTo against a PDF QPrinter writing into a temporary folder. PagedView's hooks
 * record the page loop: OnPreparePrinting sets the last page, and OnBeginPrinting and
 * OnEndPrinting mark the run. OnPrepareDC may stop the loop, and OnPrint records each page and the
 * context's vertical resolution. Pages run from the first chosen page to the last page or until
 * the view stops; only page 1 prints when the last page is unknown. The clipboard test checks that
 * CopyPictureToClipboard puts both SVG data and a bitmap of the drawing there.
 */
#include "ClipboardPicture.h"
#include "DeviceContext.h"
#include "View.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Prints numbered pages; knows its last page (or not), or stops printing itself at a page.
class PagedView : public View {
public:
    // Left unknown, PrintTo prints page 1 only.
    int lastPage = PrintInfo::UnknownLastPage;
    // Pages start at 1, so 0 never stops printing.
    int stopAtPage = 0;
    std::vector<int> printed;
    std::vector<int> resolutions;
    bool began = false;
    bool ended = false;

protected:
    bool OnPreparePrinting(PrintInfo& info) override {
        info.maxPage = lastPage;
        return true;
    }
    void OnBeginPrinting(DeviceContext&, PrintInfo&) override { began = true; }
    void OnPrepareDC(DeviceContext& dc, PrintInfo* info) override {
        View::OnPrepareDC(dc, info);
        // Cleared before that page's OnPrint, so the page is not printed: stopping at 3 prints 1
        // and 2.
        if (info != nullptr && info->currentPage == stopAtPage) {
            info->continuePrinting = false;
        }
    }
    void OnPrint(DeviceContext& dc, PrintInfo& info) override {
        EXPECT_TRUE(dc.IsPrinting());
        printed.push_back(info.currentPage);
        // One entry per page; expected to equal the printer's resolution.
        resolutions.push_back(dc.LogPixelsY());
        dc.DrawText(QStringLiteral("Page: %1").arg(info.currentPage), QRect(0, 0, dc.HorzRes(), 200),
                    Qt::AlignLeft);
    }
    void OnEndPrinting(DeviceContext&, PrintInfo&) override { ended = true; }
};

class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("out.pdf")));
    }

    QTemporaryDir folder;
    QPrinter printer{QPrinter::HighResolution};
    PagedView view;
};

TEST_F(Printing, ViewWithoutKnownLastPagePrintsPageOne) {
    ASSERT_TRUE(view.PrintTo(printer));
    EXPECT_EQ(view.printed, std::vector<int>{1});
    EXPECT_TRUE(view.began);
    EXPECT_TRUE(view.ended);
    EXPECT_EQ(view.resolutions, std::vector<int>{printer.resolution()});
}

TEST_F(Printing, PagesRunToTheLastPageOrUntilTheViewStops) {
    view.lastPage = 3;
    ASSERT_TRUE(view.PrintTo(printer));
    EXPECT_EQ(view.printed, (std::vector<int>{1, 2, 3}));

    PagedView stopping;
    stopping.stopAtPage = 3;
    stopping.lastPage = 10;
    ASSERT_TRUE(stopping.PrintTo(printer));
    EXPECT_EQ(stopping.printed, (std::vector<int>{1, 2}));
}

TEST_F(Printing, ChosenPageRangeIsPrinted) {
    view.lastPage = 5;
    // The chosen range 2 to 3 wins over pages 1 to 5.
    printer.setFromTo(2, 3);
    ASSERT_TRUE(view.PrintTo(printer));
    EXPECT_EQ(view.printed, (std::vector<int>{2, 3}));
}

TEST(ClipboardPicture, PutsScalablePictureAndBitmap) {
    // The callback draws into both forms; the bitmap comes out at the given 100 by 50 size.
    CopyPictureToClipboard(QSize(100, 50), 96, QStringLiteral("TarnPC Software"), [](DeviceContext& dc) {
        dc.FillSolidRect(QRect(10, 10, 20, 20), QColor(0, 0, 128));
    });
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    EXPECT_TRUE(svg.contains("<svg"));
    // The SVG data holds the text given as the third argument.
    EXPECT_TRUE(svg.contains("TarnPC Software"));
    const QImage bitmap = qvariant_cast<QImage>(data->imageData());
    ASSERT_EQ(bitmap.size(), QSize(100, 50));
    EXPECT_EQ(bitmap.pixelColor(15, 15), QColor(0, 0, 128));
    EXPECT_EQ(bitmap.pixelColor(50, 40), QColor(Qt::white));
}

} // namespace
