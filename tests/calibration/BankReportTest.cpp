/*
 * Tests the bank calibration report: BankReport's page layout, the COTextView that prints it, and
 * PrintAllBanks printing through a frame that is never shown. The fixture fills one monitor model
 * with a two-point bank, a single-point copy of it, a water calibration and a monitor value. Page
 * builds a fresh BankReport and flattens its texts into lines keyed by their top. Layout tests
 * read those lines as multiples of the line height L inside page bands of height H. Printing tests
 * render to a PDF printer or an image to check the page count and the top margin.
 */
#include "BankReport.h"

#include "CalibrationSequenceSettings.h"
#include "CalibrationTaskFixture.h"
#include "DeviceContext.h"
#include "DocTemplate.h"
#include "Document.h"
#include "MainFrame.h"
#include "QtTestApplication.h"
#include "TextReportView.h"
#include "TransferFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

// The data code's messages recorded for one test.
struct DataFixtureSink {
    // Registers the recorder on construction and passes nullptr on destruction, so recording is
    // tied to the scope of this object within one test.
    DataFixtureSink() { SetMessageSink(sink); }
    ~DataFixtureSink() { SetMessageSink(nullptr); }
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

constexpr int L = 10;  // line height
constexpr int H = 700; // page height
// Tops below are read as multiples of L, and page bands as multiples of H; the other two numbers
// are only passed through.
const BankReportMetrics Metrics{L, 1000, 70, H};

// The report's lines: for each top, the texts drawn there joined by '|' (labels, values and
// units; the colons of the rows left out).
std::map<int, std::string> Lines(const std::vector<ReportText>& texts) {
    std::map<int, std::string> lines;
    for (const ReportText& text : texts) {
        // Dropping empty texts and lone colons lets a row compare as label|value; a row whose
        // colon sits inside its text, like the gas name, keeps it.
        if (text.text.isEmpty() || text.text == ":") {
            continue;
        }
        // operator[] creates the entry on first use, so texts with the same top join in arrival
        // order, with '|' only between them.
        std::string& line = lines[text.rect.top()];
        line += (line.empty() ? "" : "|") + text.text.toStdString();
    }
    return lines;
}

class BankReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed zone keeps the printed stamp stable; page 1 expects 11:05:09, from the 11 h 5
        // min 9 s added to the day in printed.
        setenv("TZ", "Europe/Vienna", 1);
        tzset();
        MonitorSetup& setup = source.model.Setup();
        setup.model.Assign("TM1");
        setup.serialNumber.Assign("70123");
        setup.version.Assign("2.1");
        for (int filter = 0; filter < GasFilterCount; ++filter) {
            // Index 3 gets a placeholder, which its first page, page 10 ((10-1)/3 = 3), shows as
            // n/a; the others get 130, 131 and so on, shown as UA130 on page 1.
            setup.channels[static_cast<std::size_t>(filter)].uaNumber.Assign(
                filter == 3 ? "____" : "13" + std::to_string(filter));
        }
        // Bank(1, 3) is what the first test reads as bank 4 of filter B: page 5, second block, 28
        // lines below that page's top.
        FilterBank& twoPoint = source.model.Bank(1, 3);
        twoPoint.gasName.Assign("CO2");
        twoPoint.molecularWeight = 44.01f;
        twoPoint.twoPointSpan = 1;
        twoPoint.spanFactor1 = 1.5f;
        twoPoint.spanFactor2 = 0.25f;
        twoPoint.concentrationLow = 36.5f;
        twoPoint.offsetFactor = -0.125f;
        twoPoint.humidityFactor = 0.0625f;
        // The entry at index 1 is the bank's own filter B and is absent from the printed list,
        // while index 2 prints as "Filter C|n/a".
        twoPoint.crossFactors = {0.5f, NoValue, NoValue, 1.25f, 2.5f};
        twoPoint.spanDate = Day(2026, 12, 3);
        twoPoint.zeroDate = Day(2026, 12, 1);
        FilterBank& flaggedOnly = source.model.Bank(0, 0);
        // Copying every field and then changing only the name and the second factor makes
        // spanFactor2 the one difference from the two-point case.
        flaggedOnly = twoPoint;
        flaggedOnly.gasName.Assign("CO");
        flaggedOnly.spanFactor2 = NoValue;
        // Page 16 shows 3.0 as the conversion factor, this Day as the zero calibration date, and
        // the span calibration as n/a.
        source.model.Water().calibration = {3.0f, 0.5f, Day(2026, 10, 1), OptionalTime()};
        // Printed on page 16 as "Factor 6"; factor 4, left unset, prints n/a.
        source.model.MonitorValue(6) = 1.25f;
        settings.SetMonitor(&source);
    }

    std::map<int, std::string> Page(int page) const {
        // Tops are absolute, so page N's own texts lie in [(N-1)*H, N*H).
        const BankReport report(source.model, settings, printed, Metrics);
        return Lines(report.PageTexts(page));
    }

    TestMonitorSource source;
    CalibrationSequenceSettings settings;
    std::time_t printed = Day(2026, 12, 14).time + 11 * 3600 + 5 * 60 + 9;
};

TEST_F(BankReportTest, ABankBlockShowsItsValuesLineByLine) {
    // Bank 4 of filter B: page 5, its block 28 lines below the header's page top.
    const int top = 4 * H + 28 * L;
    const std::map<int, std::string> lines = Page(5);
    const std::vector<std::pair<int, std::string>> expected{
        {0, "CALIBRATION DATA IN FILTER BANK NUMBER|4"},
        {2, "Gas name : CO2"},
        {3, "Molecular Weight|44.010"},
        {5, "Span Calibration performed|26-12-03"},
        {6, "Type of Span Calibration|Two Point"},
        {7, "Conversion Factor|1.5000e+00"},
        {8, "Conversion Factor (low)|2.5000e-01"},
        {9, "mg/m3|Concentration (low)|n/a"}, // although the bank holds 36.5
        {10, "Zero Point Calibration performed|26-12-01"},
        {11, "Concentration Offset factor|-1.2500e-01"},
        {13, "Hum. Interference Calibration performed|n/a"},
        {14, "Humidity Gain factor|6.2500e-02"},
        {16, "Cross Interference Calibration performed|n/a"},
        {17, "CO2 interference on :"},
        {18, "Filter A|5.0000e-01"},
        {19, "Filter C|n/a"},
        {20, "Filter D|1.2500e+00"},
        {21, "Filter E|2.5000e+00"},
    };
    for (const auto& [line, text] : expected) {
        ASSERT_TRUE(lines.contains(top + line * L)) << line;
        EXPECT_EQ(lines.at(top + line * L), text) << line;
    }
    // Offset 12, between the offset factor and the humidity rows, carries no text.
    EXPECT_FALSE(lines.contains(top + 12 * L));
}

TEST_F(BankReportTest, AFlaggedBankWithoutASecondFactorPrintsAsSinglePoint) {
    const std::map<int, std::string> lines = Page(1);
    // Page 1's first block, 8 lines down, is filter A's bank 1, which is Bank(0, 0).
    const int top = 8 * L;
    EXPECT_EQ(lines.at(top + 6 * L), "Type of Span Calibration|Single Point");
    // Offsets 8 and 9 hold the low factor and low concentration rows, which the single-point case
    // omits.
    EXPECT_FALSE(lines.contains(top + 8 * L));
    EXPECT_FALSE(lines.contains(top + 9 * L));
    // The block 28 lines further down is bank 2 of filter A, which SetUp never fills.
    EXPECT_EQ(lines.at(8 * L + 28 * L + 3 * L), "Molecular Weight|n/a"); // an empty bank
    EXPECT_EQ(lines.at(0), "TM1 - Serial: 70123/2.1 - 26-12-14 11:05:09|Page 1");
    EXPECT_EQ(lines.at(2 * L), "GENERAL CALIBRATION INFORMATION FOR FILTER A:");
    EXPECT_EQ(lines.at(4 * L), "Installed Optical Filter|UA130");
}

TEST_F(BankReportTest, EachGasFilterHasThreePagesAndTheWaterFilterTheSixteenth) {
    for (int page = 1; page <= BankReport::PageCount; ++page) {
        // What falls into the page's band: its header on top, and the banks it holds.
        std::vector<std::string> banks;
        std::string header;
        for (const auto& [top, text] : Page(page)) {
            // Only tops inside this page's band count, so texts from outside it are ignored.
            if (top < (page - 1) * H || top >= page * H) {
                continue;
            }
            if (top == (page - 1) * H) {
                // The last '|' field of the header row is the page label.
                header = text.substr(text.rfind('|') + 1);
            }
            if (text.starts_with("CALIBRATION DATA")) {
                banks.push_back(std::to_string(top - (page - 1) * H) + ":" +
                                text.substr(text.rfind('|') + 1));
            }
        }
        EXPECT_EQ(header, "Page " + std::to_string(page));
        // Pages 1 to 15 come in threes per gas filter, holding banks 1–2, 3–4 and 5; page 16 holds
        // the water bank alone.
        const int inFilter = (page - 1) % 3;
        const std::vector<std::string> expected = page == 16      ? std::vector<std::string>{"80:1"}
                                                  : inFilter == 0 ? std::vector<std::string>{"80:1", "360:2"}
                                                  : inFilter == 1 ? std::vector<std::string>{"20:3", "280:4"}
                                                                  : std::vector<std::string>{"20:5"};
        EXPECT_EQ(banks, expected) << page;
    }
    const std::map<int, std::string> water = Page(16);
    const int top = 15 * H;
    EXPECT_EQ(water.at(top + 2 * L), "GENERAL CALIBRATION INFORMATION FOR FILTER W:");
    EXPECT_EQ(water.at(top + 4 * L), "Installed Optical Filter|WF0815");
    EXPECT_EQ(water.at(top + 8 * L + 2 * L), "Gas name : Water Vapour");
    EXPECT_EQ(water.at(top + 8 * L + 6 * L), "Conversion Factor|3.0000e+00");
    EXPECT_EQ(water.at(top + 8 * L + 5 * L), "Span Calibration performed|n/a");
    EXPECT_EQ(water.at(top + 8 * L + 8 * L), "Zero Point Calibration performed|26-10-01");
    EXPECT_EQ(water.at(top + 8 * L + 13 * L), "System Gain Factors:");
    EXPECT_EQ(water.at(top + 8 * L + 15 * L), "Factor 4|n/a");
    EXPECT_EQ(water.at(top + 8 * L + 16 * L), "Factor 6|1.2500e+00");
    // A position without an optical filter still has its pages.
    EXPECT_EQ(Page(10).at(9 * H + 4 * L), "Installed Optical Filter|n/a");
}

TEST_F(BankReportTest, TheViewPrintsSixteenPages) {
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("banks.pdf"));
    COTextView view(source.model, settings);
    view.OnInitialUpdate();
    ASSERT_TRUE(view.PrintTo(printer));
    // The view's page height must equal the printer's paintable height in device pixels.
    EXPECT_EQ(view.PageHeight(), printer.pageLayout().paintRectPixels(printer.resolution()).height());
    EXPECT_GT(view.LayoutUnit(), 0);
    QFile pdf(folder.filePath("banks.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    // In a PDF, /Count in the page tree gives the number of pages written.
    EXPECT_TRUE(content.contains("/Count 16")) << "page count";
}

// The view's printing steps, to draw one page into an image as the printer gets it.
class PageRenderer : public COTextView {
public:
    using COTextView::COTextView;

    // Runs the print hooks in the order they are listed: prepare, begin, pick the page, prepare
    // the device context, print.
    QImage Render(int page, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DeviceContext dc(painter, size, 150, true);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(21);
        dc.SelectFont(font);
        PrintInfo info;
        OnPreparePrinting(info);
        OnBeginPrinting(dc, info);
        info.currentPage = page;
        OnPrepareDC(dc, &info);
        OnPrint(dc, info);
        return image;
    }
};

// Whether any pixel of the rows between the two heights is not white.
bool HasInk(const QImage& image, int from, int to) {
    // Clamping lets callers pass ranges that extend past the image edges.
    for (int y = std::max(from, 0); y < std::min(to, image.height()); ++y) {
        // Format_RGB32 stores each pixel as one 32-bit value, so a scan line can be read as QRgb
        // values.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [](QRgb pixel) { return pixel != qRgb(255, 255, 255); })) {
            return true;
        }
    }
    return false;
}

TEST_F(BankReportTest, APageShowsOnlyItsBandBelowTheMargin) {
    PageRenderer view(source.model, settings);
    const QSize a4(1240, 1754);
    for (int page : {1, 5, 16}) {
        const QImage image = view.Render(page, a4);
        const int unit = view.LayoutUnit();
        // The top margin is one LayoutUnit tall and must stay blank; the header must show ink
        // within 30 pixels below it.
        EXPECT_FALSE(HasInk(image, 0, unit)) << page;        // the top margin
        EXPECT_TRUE(HasInk(image, unit, unit + 30)) << page; // the header line
        // Setting this variable keeps the rendered pages as images for inspection.
        if (getenv("TARN_KEEP_REPORT") != nullptr) {
            image.save(QStringLiteral("/tmp/report-page-%1.png").arg(page));
        }
    }
}

TEST_F(BankReportTest, PrintAllBanksUsesAHiddenFrameAndRemovesIt) {
    DataFixtureSink messages;
    MainFrame mainFrame;
    DocTemplate reportTemplate(
        135, QStringLiteral("Status "), [] { return std::make_unique<Document>(); },
        [] { return std::make_unique<COTextFrm>(); },
        [this](Document&) { return std::make_unique<COTextView>(source.model, settings); });
    Document* document = reportTemplate.CreateNewDocument();
    ASSERT_NE(document, nullptr);

    // Cancelling the print dialog prints nothing; the frame was never shown and is gone.
    bool dialogSeen = false;
    bool frameShown = true;
    // Runs when the print dialog opens, records what it sees at that moment, and then closes the
    // dialog as a cancel.
    AnswerNextModal([&](QWidget* modal) {
        dialogSeen = qobject_cast<QPrintDialog*>(modal) != nullptr;
        frameShown = !mainFrame.MdiArea()->subWindowList().isEmpty() &&
                     mainFrame.MdiArea()->subWindowList().front()->isVisible();
        modal->close();
    });
    // The call reports true even though the dialog was cancelled.
    EXPECT_TRUE(PrintAllBanks(reportTemplate, *document, &mainFrame));
    EXPECT_TRUE(dialogSeen);
    EXPECT_FALSE(frameShown);
    // Deferred deletions are delivered here; the checks for an empty MDI area and no views rely on
    // that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mainFrame.MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(document->Views().empty());

    // Without a main window there is no frame: "Unable to open window".
    EXPECT_FALSE(PrintAllBanks(reportTemplate, *document, nullptr));
    EXPECT_EQ(messages.sink->Ids(), std::vector<int>{134});
}

} // namespace
