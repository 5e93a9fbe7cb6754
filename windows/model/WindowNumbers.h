#pragma once

#include <array>
#include <optional>

// The numbers in use by the windows of one kind, 1 to Capacity: a packed list from the first
// entry, ended by the first free (-1) entry.
class WindowNumberTable {
public:
    static constexpr int Capacity = 1000;

    WindowNumberTable() { numbers_.fill(Free); }

    // Takes the lowest number not in use; none when every number is in use.
    std::optional<int> Take();
    // Gives the number back; the later entries move down by one.
    void Give(int number);
    bool InUse(int number) const;
    // Moves the number to the first entry; the entries before its old place move one back.
    void MoveToFront(int number);
    // The number's entry; Capacity when it is not in use.
    int IndexOf(int number) const;

private:
    static constexpr int Free = -1;
    std::array<int, Capacity> numbers_;
};

// The window kinds, each with its own numbers.
enum class WindowKind { Numeric = 0, Graphic = 1 };

// The process-wide table of a kind.
WindowNumberTable& GetWindowNumberTable(WindowKind kind);
