#pragma once

#include <array>
#include <optional>

// The window IDs of the open MDI child frames, 1 to Capacity, most recently activated first: a
// packed list from the first entry, ended by the first free (-1) entry.
class WindowIdPool {
public:
    static constexpr int Capacity = 1000;
    // The index of an ID that is not in the pool.
    static constexpr int NotFound = Capacity;

    WindowIdPool() { ids_.fill(Free); }

    // Takes the lowest ID not in use and puts it behind the used ones; none when all are in use.
    std::optional<int> Take();
    // Moves the ID to the front; the IDs before its old place move one back.
    void MoveToFront(int id);
    // The ID's place (0 = activated last); NotFound when it is not in the pool.
    int IndexOf(int id) const;
    // Removes the ID; the following ones move one forward.
    void Release(int id);

private:
    static constexpr int Free = -1;
    std::array<int, Capacity> ids_;
};

// The one pool of the program.
WindowIdPool& GetWindowIdPool();
