#pragma once

#include "BankReport.h"
#include "ChildFrame.h"
#include "View.h"

#include <memory>

class DocTemplate;
class Document;
class MainFrame;

// The frame of the printed bank report: created hidden, it is never shown.
class COTextFrm : public ChildFrame {
public:
    void OnFrameCreated() override;
};

// The view that prints the bank report. On the screen it draws nothing.
class COTextView : public View {
public:
    COTextView(const GasMonitorModel& model, const CalibrationSequenceSettings& settings);

    void OnInitialUpdate() override;
    // Print dialog, then the sixteen pages on the program's printer.
    void PrintBanks();

    // What the last printed page was prepared with.
    int PageHeight() const { return pageHeight_; }
    int LayoutUnit() const { return layoutUnit_; }
    BankReportMetrics Metrics(DeviceContext& dc) const;

protected:
    void OnDraw(DeviceContext& dc) override;
    void OnPrepareDC(DeviceContext& dc, PrintInfo* info) override;
    bool OnPreparePrinting(PrintInfo& info) override;
    void OnBeginPrinting(DeviceContext& dc, PrintInfo& info) override;

private:
    const GasMonitorModel& model_;
    const CalibrationSequenceSettings& settings_;
    int pageHeight_ = 1000;
    int page_ = 1;
    int layoutUnit_ = 0;
};

// Prints every bank of the monitor: a hidden frame of the report template on the document, its
// view's print run, the frame destroyed again. A frame that cannot be made shows "Unable to open
// window" (134) and gives false.
bool PrintAllBanks(DocTemplate& reportTemplate, Document& document, MainFrame* mainFrame);
