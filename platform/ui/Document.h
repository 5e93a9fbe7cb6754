#pragma once

#include "CommandTarget.h"

#include <QString>
#include <vector>

class ChildFrame;
class DocTemplate;
class View;

// The data that the windows of one open task show. Its views are kept in the order in which they
// were attached; UpdateAllViews tells each of them, but the sender, what changed by a hint code.
// A document lives until its template closes it, also when its last window has closed.
class Document : public CommandTarget {
public:
    Document() = default;
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void AddView(View* view);
    void RemoveView(View* view);
    const std::vector<View*>& Views() const { return views_; }

    void UpdateAllViews(View* sender, int hint = 0, void* object = nullptr);

    const QString& Title() const { return title_; }
    // The main window's caption follows the new title.
    virtual void SetTitle(const QString& title);

    DocTemplate* Template() const { return template_; }

    // A new, empty document; false cancels its creation.
    virtual bool OnNewDocument() { return true; }
    // The document opened from a path (empty for a document without a file); false fails.
    virtual bool OnOpenDocument(const QString& path) {
        (void)path;
        return true;
    }
    // Asked before the template closes the document; false keeps the document and its windows.
    virtual bool CanCloseDocument() { return true; }
    // Asked before the user closes one of the document's windows (File > Close, its close
    // button); false keeps the window open.
    virtual bool CanCloseFrame(ChildFrame& frame) {
        (void)frame;
        return true;
    }
    // Closes every window on the document; the template then deletes it.
    virtual void OnCloseDocument();

private:
    friend class DocTemplate;
    DocTemplate* template_ = nullptr;
    std::vector<View*> views_;
    QString title_;
};
