#pragma once

#include "TaskViews.h"

#include <vector>

// The open task's document as a test sees it: records the hints sent to the task's views.
class HintRecorder : public TaskDocument {
public:
    void UpdateAllViews(int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};
