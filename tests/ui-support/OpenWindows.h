#pragma once

#include "ChildFrame.h"
#include "DocTemplate.h"
#include "MainFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <map>
#include <vector>

// The windows open in a main window, by their kind (the template id); windows closed a moment
// ago are deleted first, so that they no longer count.
inline std::map<int, ChildFrame*> OpenWindowsByKind(const MainFrame& mainFrame) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::map<int, ChildFrame*> frames;
    for (ChildFrame* frame : mainFrame.ChildFrames()) {
        frames[frame->Template()->ResourceId()] = frame;
    }
    return frames;
}

// The kinds of the open windows, in id order.
inline std::vector<int> OpenWindowKinds(const MainFrame& mainFrame) {
    std::vector<int> kinds;
    for (const auto& [kind, frame] : OpenWindowsByKind(mainFrame)) {
        kinds.push_back(kind);
    }
    return kinds;
}

// Where each open window lies in the main window, by its kind.
inline std::map<int, QRect> OpenWindowPlacements(const MainFrame& mainFrame) {
    std::map<int, QRect> placements;
    for (const auto& [kind, frame] : OpenWindowsByKind(mainFrame)) {
        placements[kind] = frame->geometry();
    }
    return placements;
}
