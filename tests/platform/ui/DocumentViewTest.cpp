/*
 * Tests documents, views and MDI child frames through MdiHarness. Covered: views attached in
 * order, updates broadcast to them, closing by window and by document under the document's close
 * veto, activation notices, titles taken from the template string, failing view factories and
 * fixed-size frames. Closed windows are deleted only by DeleteClosedWindows, so tests call it
 * before counting frames.
 */
#include "MdiHarness.h"
#include "StandardCommands.h"

#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

TEST(DocumentViews, UpdateAllViewsReachesTheViewsInAttachOrderButTheSender) {
    MdiHarness harness;
    TestDocument& document = harness.NewDocument();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(harness.OpenWindow(document), nullptr);
    }
    ASSERT_EQ(document.Views().size(), 3u);
    for (TestView* view : harness.views) {
        // Each view got exactly one initial update when its window opened, and it points back at
        // its document.
        EXPECT_EQ(view->initialUpdates, 1);
        EXPECT_EQ(view->GetDocument(), &document);
    }
    harness.log.clear();
    document.UpdateAllViews(nullptr, 14);
    // A non-null sender is skipped: views[1] gets hint 14 but not hint 11.
    document.UpdateAllViews(harness.views[1], 11);
    std::vector<std::string> updates;
    for (const std::string& entry : harness.log) {
        // Keeps only update entries and drops the activation notices from the log.
        if (entry.find(":active") == std::string::npos && entry.find(":inactive") == std::string::npos) {
            updates.push_back(entry);
        }
    }
    EXPECT_EQ(updates, (EventLog{"view1:14", "view2:14", "view3:14", "view1:11", "view3:11"}));
}

TEST(DocumentViews, ClosingAWindowDetachesItsViewAtOnce) {
    MdiHarness harness;
    TestDocument& document = harness.NewDocument();
    TestFrame* first = harness.OpenWindow(document);
    harness.OpenWindow(document);
    first->close();
    // The view leaves the document as soon as its window closes, before the window is deleted.
    ASSERT_EQ(document.Views().size(), 1u);
    EXPECT_EQ(document.Views()[0], harness.views[1]);
    harness.log.clear();
    document.UpdateAllViews(nullptr, 8);
    DeleteClosedWindows();
    // Only the remaining view gets the update.
    EXPECT_EQ(harness.log, (EventLog{"view2:8"}));
}

TEST(DocumentViews, ClosingAllDocumentsClosesTheirWindowsAndDeletesThem) {
    MdiHarness harness;
    TestDocument& document = harness.NewDocument();
    harness.OpenWindow(document);
    harness.OpenWindow(document, harness.numericTemplate);
    EXPECT_EQ(harness.mainFrame->ChildFrames().size(), 2u);
    // Closing the graphic template's documents also closes the numeric window on the same
    // document.
    harness.graphicTemplate->CloseAllDocuments(false);
    EXPECT_TRUE(harness.graphicTemplate->Documents().empty());
    DeleteClosedWindows();
    EXPECT_TRUE(harness.mainFrame->ChildFrames().empty());
}

// File > Close belongs to the document: it closes the document with every window on it, whichever
// of them is active; a document that refuses to close keeps them all.
TEST(DocumentViews, FileCloseClosesTheDocumentWithEveryWindowUnlessItRefuses) {
    const struct {
        const char* name;
        bool refuse;
        std::size_t windowsAfter;
        std::size_t documentsAfter;
    } cases[] = {
        {"refused", true, 3, 1},
        {"agreed", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MdiHarness harness;
        TestDocument& document = harness.NewDocument();
        int asked = 0;
        bool refuse = c.refuse;
        document.canClose = [&] {
            ++asked;
            return !refuse;
        };
        harness.OpenWindow(document);
        harness.OpenWindow(document, harness.numericTemplate);
        harness.OpenWindow(document);
        ASSERT_EQ(harness.mainFrame->ActiveChildFrame(), harness.frames.back());

        EXPECT_TRUE(harness.mainFrame->DispatchCommand(StandardCommand::FileClose));
        DeleteClosedWindows();
        // The document is asked once for all three windows, whichever window is active.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(harness.mainFrame->ChildFrames().size(), c.windowsAfter);
        EXPECT_EQ(harness.graphicTemplate->Documents().size(), c.documentsAfter);
        refuse = false;
    }
}

// A window's close box closes that window alone; the document's last window closes the document
// as File > Close does, and stays when the document refuses.
TEST(DocumentViews, TheCloseBoxClosesOneWindowAndTheLastOneClosesTheDocument) {
    MdiHarness harness;
    TestDocument& document = harness.NewDocument();
    int asked = 0;
    bool refuse = true;
    document.canClose = [&] {
        ++asked;
        return !refuse;
    };
    TestFrame* first = harness.OpenWindow(document);
    TestFrame* last = harness.OpenWindow(document, harness.numericTemplate);

    first->close();
    DeleteClosedWindows();
    // Closing a window that is not the document's last does not ask the document.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(harness.mainFrame->ChildFrames(), std::vector<ChildFrame*>{last});
    ASSERT_EQ(document.Views().size(), 1u);

    // close returns false when the document refuses, and the last window stays open with its
    // document.
    EXPECT_FALSE(last->close());
    DeleteClosedWindows();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(harness.mainFrame->ChildFrames(), std::vector<ChildFrame*>{last});
    EXPECT_EQ(harness.graphicTemplate->Documents().size(), 1u);

    refuse = false;
    last->close();
    DeleteClosedWindows();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(harness.mainFrame->ChildFrames().empty());
    EXPECT_TRUE(harness.graphicTemplate->Documents().empty());
}

TEST(DocumentViews, ActivationReachesTheViews) {
    MdiHarness harness;
    TestDocument& document = harness.NewDocument();
    TestFrame* first = harness.OpenWindow(document);
    harness.OpenWindow(document);
    harness.log.clear();
    first->ActivateFrame();
    // The old active view is told it is inactive before the new one is told it is active.
    EXPECT_EQ(harness.log, (EventLog{"view2:inactive", "view1:active"}));
}

TEST(DocumentViews, FrameTitleComesFromTheTemplateString) {
    MdiHarness harness;
    EXPECT_EQ(harness.graphicTemplate->WindowTitle(), QStringLiteral("Graphic Window"));
    EXPECT_EQ(harness.graphicTemplate->Field(5), QStringLiteral("Online.Document"));
    // A field past those in the template string is empty.
    EXPECT_TRUE(harness.graphicTemplate->Field(9).isEmpty());
    TestFrame* frame = harness.OpenWindow(harness.NewDocument());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Graphic Window"));
    EXPECT_EQ(frame->Template(), harness.graphicTemplate);
}

TEST(DocumentViews, FailingFactoryGivesNoFrame) {
    MdiHarness harness;
    DocTemplate failing(
        135, QStringLiteral("Status "), [] { return std::make_unique<TestDocument>(); },
        [] { return std::make_unique<TestFrame>(); },
        [](Document&) -> std::unique_ptr<View> { throw std::runtime_error("no window"); });
    TestDocument& document = harness.NewDocument();
    // The view factory throws. CreateNewFrame returns nullptr both with and without a main frame,
    // and it leaves no view or child frame behind.
    EXPECT_EQ(failing.CreateNewFrame(document, harness.mainFrame.get()), nullptr);
    EXPECT_EQ(failing.CreateNewFrame(document, nullptr), nullptr);
    EXPECT_TRUE(document.Views().empty());
    EXPECT_TRUE(harness.mainFrame->ChildFrames().empty());
}

TEST(DocumentViews, FixedFrameKeepsItsSize) {
    MdiHarness harness;
    TestFrame* frame = harness.OpenWindow(harness.NewDocument());
    // The view gets exactly the 220 by 130 client size. After that the frame keeps its own size: a
    // resize 200 wider and 100 taller is ignored, and no maximize button is offered.
    frame->FixClientSize(QSize(220, 130));
    EXPECT_TRUE(frame->IsFixedSize());
    EXPECT_EQ(frame->GetActiveView()->size(), QSize(220, 130));
    const QSize fixed = frame->size();
    frame->resize(fixed.width() + 200, fixed.height() + 100);
    EXPECT_EQ(frame->size(), fixed);
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

} // namespace
