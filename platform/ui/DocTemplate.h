#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ChildFrame;
class Document;
class MainFrame;
class View;

// One kind of window of a program: how its frame and view are made, on which kind of document,
// with which resource id (also the id of its menu) and template string. The template string's
// fields are separated by '\n'; the first is the window title.
//
// The template owns the documents it created; they live until CloseAllDocuments or
// CloseDocument.
class DocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using FrameFactory = std::function<std::unique_ptr<ChildFrame>()>;
    using ViewFactory = std::function<std::unique_ptr<View>(Document&)>;

    DocTemplate(int resourceId, QString templateString, DocumentFactory makeDocument, FrameFactory makeFrame,
                ViewFactory makeView);
    virtual ~DocTemplate();
    DocTemplate(const DocTemplate&) = delete;
    DocTemplate& operator=(const DocTemplate&) = delete;

    int ResourceId() const { return resourceId_; }
    const QString& TemplateString() const { return templateString_; }
    // A field of the template string, empty when it has fewer fields.
    QString Field(int index) const;
    QString WindowTitle() const { return Field(0); }

    // A new document of this template, after its OnNewDocument; nullptr when that refused.
    Document* CreateNewDocument();
    const std::vector<std::unique_ptr<Document>>& Documents() const { return documents_; }

    // A new frame with its view on the document in the main frame's MDI area, not yet shown;
    // nullptr when there is no main frame or making the frame or view failed.
    ChildFrame* CreateNewFrame(Document& document, MainFrame* mainFrame);
    // The view's initial update, then the frame shown and activated when makeVisible.
    void InitialUpdateFrame(ChildFrame* frame, Document& document, bool makeVisible = true);

    // Closes every document of the template with its windows, but those whose CanCloseDocument
    // refuses. endSession tells whether the system is ending the session.
    virtual void CloseAllDocuments(bool endSession);
    // Closes the document with its windows unless its CanCloseDocument refuses; true when closed.
    bool CloseDocument(Document& document);

private:
    int resourceId_;
    QString templateString_;
    DocumentFactory makeDocument_;
    FrameFactory makeFrame_;
    ViewFactory makeView_;
    std::vector<std::unique_ptr<Document>> documents_;
};
