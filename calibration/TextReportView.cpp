/*
 * Prints the bank report through a hidden frame and view. PrintAllBanks makes the frame and the
 * view's PrintBanks starts the print run. During the run, OnBeginPrinting takes the printer's page
 * height, OnPrepareDC moves the viewport to the current page, and OnDraw draws that page's texts
 * from a BankReport.
 */
#include "TextReportView.h"

#include "DeviceContext.h"
#include "DocTemplate.h"
#include "Messages.h"
#include "StandardCommands.h"

namespace {

constexpr int UnableToOpenWindowId = 134;
constexpr int ScreenPageHeight = 1000;

} // namespace

void COTextFrm::OnFrameCreated() {
    hide();
}

COTextView::COTextView(const GasMonitorModel& model, const CalibrationSequenceSettings& settings)
    : model_(model), settings_(settings) {
    EnablePrintCommands();
}

void COTextView::OnInitialUpdate() {
    pageHeight_ = ScreenPageHeight;
    SetScrollSizes(QSize(10000, 10000));
}

void COTextView::PrintBanks() {
    SetScrollSizes(QSize(1000, 1000));
    OnFilePrint();
}

BankReportMetrics COTextView::Metrics(DeviceContext& dc) const {
    BankReportMetrics metrics;
    metrics.lineHeight = dc.TextExtent(QStringLiteral("8")).height();
    // The right edge leaves the left margin and another 120 device units free.
    metrics.rightEdge = dc.HorzRes() - layoutUnit_ - 120;
    metrics.unitWidth = dc.TextExtent(QStringLiteral("mg/m388")).width();
    metrics.pageHeight = pageHeight_;
    return metrics;
}

void COTextView::OnDraw(DeviceContext& dc) {
    if (!dc.IsPrinting()) {
        return;
    }
    // The report is built again for every printed page, from the current time and this device's
    // metrics.
    const BankReport report(model_, settings_, std::time(nullptr), Metrics(dc));
    for (const ReportText& text : report.PageTexts(page_)) {
        dc.DrawText(text.text, text.rect, text.flags | Qt::AlignVCenter);
    }
}

void COTextView::OnPrepareDC(DeviceContext& dc, PrintInfo* info) {
    View::OnPrepareDC(dc, info);
    if (info == nullptr || !dc.IsPrinting()) {
        return;
    }
    layoutUnit_ = dc.TextExtent(QStringLiteral("88888")).width();
    page_ = info->currentPage;
    // Each page starts one page height further down the report. With a layout unit of 200 and a
    // page height of 3000, page 3 puts the origin at y = 200 − 6000 = −5800.
    dc.SetViewportOrigin(QPoint(layoutUnit_, layoutUnit_ - (page_ - 1) * pageHeight_));
}

bool COTextView::OnPreparePrinting(PrintInfo& info) {
    info.minPage = 1;
    info.maxPage = BankReport::PageCount;
    return true;
}

void COTextView::OnBeginPrinting(DeviceContext& dc, PrintInfo&) {
    // This runs before any page is prepared, so every page offset and metric uses the printer's
    // height and not the screen's 1000.
    pageHeight_ = dc.VertRes();
}

bool PrintAllBanks(DocTemplate& reportTemplate, Document& document, MainFrame* mainFrame) {
    ChildFrame* frame = reportTemplate.CreateNewFrame(document, mainFrame);
    if (frame == nullptr) {
        ShowMessage(UnableToOpenWindowId);
        return false;
    }
    reportTemplate.InitialUpdateFrame(frame, document, false);
    if (auto* view = dynamic_cast<COTextView*>(frame->GetActiveView())) {
        view->PrintBanks();
    }
    // The frame is destroyed whether or not its active view was a COTextView.
    frame->DestroyFrame();
    return true;
}
