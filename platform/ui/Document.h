#pragma once

#include "CommandTarget.h"

#include <QString>
#include <vector>

class DocTemplate;
class View;

// The data that the windows of one open task show. Its views are kept in the order in which they
// were attached; UpdateAllViews tells each of them, but the sender, what changed by a hint code.
// A document lives until it is closed: by its template, by File > Close (57602) on any of its
// windows, or when its last window is closed.
class Document : public CommandTarget {
public:
    Document();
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
    // Asked before the document closes; false keeps the document and its windows.
    virtual bool CanCloseDocument() { return true; }
    // Closes the document with every window on it, unless CanCloseDocument refuses (false); the
    // template that made the document then deletes it.
    bool Close();
    // Closes every window on the document; the template then deletes it.
    virtual void OnCloseDocument();

private:
    friend class DocTemplate;
    DocTemplate* template_ = nullptr;
    std::vector<View*> views_;
    QString title_;
};
