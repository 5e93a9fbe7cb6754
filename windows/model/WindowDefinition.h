#pragma once

#include "WindowNumbers.h"
#include "WindowSettings.h"

#include <string>

// A graphic or numeric window as the model knows it: its number (the lowest free one of its
// kind, 1 to 1000), its kind and its settings. The number is given back on destruction.
class WindowDefinition {
public:
    // Throws COException with "Unable to open window" when every number of the kind is in use.
    explicit WindowDefinition(WindowKind kind);
    ~WindowDefinition();
    WindowDefinition(const WindowDefinition&) = delete;
    WindowDefinition& operator=(const WindowDefinition&) = delete;

    int GetNumber() const { return number_; }
    WindowKind GetKind() const { return kind_; }
    WindowSettings& Settings() { return settings_; }
    const WindowSettings& Settings() const { return settings_; }

    // "Graphic Window <n>" or "Numeric Window <n>".
    std::string GetCaption() const;

private:
    WindowKind kind_;
    int number_;
    WindowSettings settings_;
};
