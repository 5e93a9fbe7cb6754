#pragma once

#include <QRect>
#include <cstdint>

class WindowLayoutStore;

// The stored position of an MDI child frame and its window ID in the process-wide pool. Every
// frame that the window layout store saves carries one.
class FramePlacement {
public:
    // The styles a placement stores besides 0 (a normal window).
    static constexpr std::int32_t MaximizedStyle = 0x01000000;
    static constexpr std::int32_t MinimizedStyle = 0x20000000;

    // Takes the lowest free window ID. Throws COException "Unable to open window" when every ID
    // is in use.
    FramePlacement();
    // Gives the window ID back.
    virtual ~FramePlacement();
    FramePlacement(const FramePlacement&) = delete;
    FramePlacement& operator=(const FramePlacement&) = delete;

    // Takes the style and rectangle of the window being restored.
    virtual void LoadPlacement(const WindowLayoutStore& store);
    // Gives the store this frame's place in the activation order, its style and its rectangle.
    virtual void StoreFramePlacement(WindowLayoutStore& store) const = 0;

    void MoveToFront();
    // 0 for the frame activated last; WindowIdPool::Capacity when its ID is not in the pool.
    int GetZOrderIndex() const;
    int GetWindowId() const { return windowId_; }
    std::int32_t GetStyle() const { return style_; }
    const QRect& GetRect() const { return rect_; }

private:
    std::int32_t style_ = 0;
    QRect rect_;
    int windowId_;
};
