/*
 * Test fixture that builds a running program around the graphic window. On top of the
 * measurement-row fixture it stores ten measurements and creates a main frame. It registers the
 * graphic and Cursor Values templates and makes one task document that both templates' frames open
 * on. It also wires the layout store to dispatch command IDs through the application and to list
 * that document's views. Tests open windows with OpenWindow or OpenCursorValues, drive them with
 * ShowNumbers, Arrive and Mouse, and inspect them with OpenViews, KeptNumbers, PointOf and the
 * image helpers. TearDown undoes SetUp roughly in reverse.
 */
#pragma once

#include "Application.h"
#include "CGraphFrame.h"
#include "CGraphView.h"
#include "ChildFrame.h"
#include "CursorSource.h"
#include "CursorView.h"
#include "DBDoc.h"
#include "MainFrame.h"
#include "MeasDocTemplate.h"
#include "MeasRowsFixture.h"
#include "MeasurementStore.h"
#include "NotificationHub.h"
#include "TaskViews.h"
#include "WindowLayoutStore.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <memory>

// The using-declaration makes the inherited AddCommand public, so the fixture can register its
// command handler straight on the application.
class GraphApplication : public Application {
public:
    using CommandTarget::AddCommand;
};

// A program with a main frame, the graphic window template on a task document of a task whose
// [Meas] table holds ten measurements (values of filter A rising to 50 and falling again), and
// the layout store opening graphic windows through command 32774; the Cursor Values window has
// its template on the same document.
class GraphWindowFixture : public MeasRowsFixture {
protected:
    static constexpr int NewGraphicWindow = 32774;
    static constexpr int CursorValuesTemplate = 176;
    // Colour values in the form ColorFromValue converts, for use with CountColor.
    static constexpr std::uint32_t Red = 0x0000FF;
    static constexpr std::uint32_t Navy = 0x800000;

    // The main window is set before any template is added, and the document is made only after
    // both templates are registered.
    void SetUp() override {
        MeasRowsFixture::SetUp();
        AttachMeasurementStore();
        AddRows(1, {10, 20, 30, 40, 50, 40, 30, 20, 10, 20});
        system().SetTaskOpen(true);
        mainFrame = std::make_unique<MainFrame>();
        app.SetMainWindow(mainFrame.get());
        auto made = std::make_unique<CMeasDocTemplate>(
            129, QStringLiteral("Graphic Window"), [] { return std::make_unique<CGraphFrame>(); },
            [this](Document&) { return std::make_unique<CGraphView>(links); }, TaskDocumentLinks{});
        graphic = made.get();
        app.AddDocTemplate(std::move(made));
        auto cursorTemplate = std::make_unique<CMeasDocTemplate>(
            CursorValuesTemplate, QStringLiteral("Cursor Values"),
            [] { return std::make_unique<CCursorFrm>(); },
            [](Document&) { return std::make_unique<CCursorView>(); }, TaskDocumentLinks{});
        cursorValues = cursorTemplate.get();
        app.AddDocTemplate(std::move(cursorTemplate));
        // The static_cast relies on the graphic template producing a CDBDoc.
        document = static_cast<CDBDoc*>(graphic->CreateNewDocument());
        SetTaskDocument(document);
        app.AddCommand(NewGraphicWindow, [this] { OpenWindow(); });
        // The views lambda reads the member document on each call. It therefore follows a document
        // that a test creates after closing all documents.
        GetWindowLayoutStore().Connect([this](int id) { app.DispatchCommand(id); },
                                       [this] { return document->Views(); });
        mainFrame->resize(900, 700);
        mainFrame->show();
    }

    // The store is disconnected before the document is withdrawn and closed, so its callbacks,
    // which capture this, are no longer used. Deferred deletes are flushed before the measurement
    // store is detached.
    void TearDown() override {
        CursorSourceInstance().SetCursorWindowOpen(false);
        GetWindowLayoutStore().Connect({}, {});
        WithdrawTaskDocument(document);
        system().SetTaskOpen(false);
        app.CloseAllDocuments(true);
        mainFrame.reset();
        DeleteClosedWindows();
        DetachMeasurementStore();
        MeasRowsFixture::TearDown();
    }

    static void DeleteClosedWindows() {
        // Passing nullptr delivers pending deferred deletions for all objects; processEvents then
        // handles whatever those deletions posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Opens a window the way command 32774 does. A frame gets the default size only outside a
    // restore, which leaves sizing to the store. Returns null if no frame was made or its active
    // view is not a CGraphView.
    CGraphView* OpenWindow() {
        ChildFrame* frame = graphic->CreateNewFrame(*document, mainFrame.get());
        if (frame == nullptr) {
            return nullptr;
        }
        if (!GetWindowLayoutStore().IsRestoring()) {
            frame->resize(640, 420);
        }
        graphic->InitialUpdateFrame(frame, *document, true);
        return dynamic_cast<CGraphView*>(frame->GetActiveView());
    }

    // The Cursor Values window, opened as its command opens it.
    CCursorView* OpenCursorValues() {
        ChildFrame* frame = cursorValues->CreateNewFrame(*document, mainFrame.get());
        if (frame == nullptr) {
            return nullptr;
        }
        cursorValues->InitialUpdateFrame(frame, *document, true);
        // The source is marked open before both hints are sent, so views updating on them already
        // find the window open.
        CursorSourceInstance().SetCursorWindowOpen(true);
        UpdateTaskViews(HintCursorChanged);
        UpdateTaskViews(HintCursorWindowOpen);
        return dynamic_cast<CCursorView*>(frame->GetActiveView());
    }

    std::vector<CGraphView*> OpenViews() {
        // Pending deletions are flushed first so that frames a test closed no longer appear. An
        // entry is null when a frame's active view is not a graphic view.
        DeleteClosedWindows();
        std::vector<CGraphView*> open;
        for (ChildFrame* frame : mainFrame->ChildFrames()) {
            open.push_back(dynamic_cast<CGraphView*>(frame->GetActiveView()));
        }
        return open;
    }

    // The window over measurements first to last, filter A on the left axis fixed from 0 to 50.
    static void ShowNumbers(CGraphView& view, std::int32_t first, std::int32_t last) {
        WindowSettings& settings = view.Settings();
        settings.SetNumberMode(true);
        settings.SetRangeFirstNum(first);
        settings.SetRangeLastNum(last);
        // Both axes get the same fixed range, so a curve later moved to axis 1 keeps the 0 to 50
        // scale.
        for (int axis = 0; axis < 2; ++axis) {
            settings.SetAutoScaleMode(axis, 2);
            settings.SetAutoScaleMin(axis, 0.0f);
            settings.SetAutoScaleMax(axis, 50.0f);
        }
        CurveEntry curve;
        curve.SetFilter(0);
        curve.SetAxis(0);
        curve.SetColorNum(0);
        curve.SetUnit(GasUnit::Ppm);
        // Replaces every existing curve with this single curve for filter 0.
        settings.Curves() = {curve};
        // Data is reloaded before the redraw so the new range and curve take effect.
        view.ReloadData();
        view.RedrawNow(true);
    }

    // A record carrying only a number and the time TimeOf gives it, which is enough for RecordX to
    // place it.
    static MeasRecord Numbered(std::int32_t number) {
        MeasRecord record;
        record.SetNumber(number);
        record.SetTime(TimeOf(number, 60));
        return record;
    }

    // A new measurement handed over and stored, then the window drawn.
    static void Arrive(CGraphView& view, std::int32_t number, float value,
                       std::vector<MeasEvent> events = {}) {
        HandOver(number, value, std::move(events));
        view.RedrawNow(true);
    }

    // The point in the view's viewport above the record, in the middle of the plot's height.
    static QPoint PointOf(CGraphView& view, std::int32_t number) {
        // RecordX is relative to the plot's left edge. With a plot left of 40 and a RecordX of
        // 120, the point's x is 160.
        const QRect plot = view.PlotRect();
        return {plot.left() + view.RecordX(Numbered(number)), plot.center().y()};
    }

    static void Mouse(CGraphView& view, QEvent::Type type, QPoint point,
                      Qt::KeyboardModifiers modifiers = {}) {
        // Press and move events report the left button held. A release reports no buttons held
        // while still naming the left button as the event's button.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), Qt::LeftButton, buttons,
                          modifiers);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    static std::vector<std::int32_t> KeptNumbers(const CGraphView& view) {
        return MeasRowsFixture::KeptNumbers(view.Data());
    }

    // The pixels where two images of one size differ, as "x,y" texts.
    static std::vector<std::string> Differences(const QImage& a, const QImage& b) {
        std::vector<std::string> found;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    found.push_back(std::to_string(x) + "," + std::to_string(y));
                }
            }
        }
        return found;
    }

    // QRect's right() and bottom() are inclusive, so QRect(0, 0, 2, 2) checks four pixels.
    static int CountColor(const QImage& image, const QRect& area, std::uint32_t color) {
        const QColor wanted = ColorFromValue(color);
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                count += image.pixelColor(x, y) == wanted ? 1 : 0;
            }
        }
        return count;
    }

    GraphApplication app;
    std::unique_ptr<MainFrame> mainFrame;
    CMeasDocTemplate* graphic = nullptr;
    CMeasDocTemplate* cursorValues = nullptr;
    // Reassigned when a test makes a new document. The store's view callback and TearDown use
    // whichever document is current.
    CDBDoc* document = nullptr;
    WindowViewLinks links;
};
