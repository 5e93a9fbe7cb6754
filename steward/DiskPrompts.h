#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the backup files need from the user: the select drive/path dialog, the
// overwrite question and message boxes. The program answers with its dialogs;
// tests answer without a screen.
class DiskPrompts {
public:
    virtual ~DiskPrompts() = default;

    // Shows the select drive/path dialog with the message in place of its text and
    // presetPath offered first (when not empty). Returns the chosen folder, or
    // nothing when the user cancelled.
    virtual std::optional<std::string> SelectPath(const std::string& message,
                                                  const std::string& presetPath) = 0;

    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;

    // A message box with OK.
    virtual void ShowMessage(const std::string& text) = 0;
};

// Free bytes on the disk that holds a folder.
class FreeSpaceSource {
public:
    virtual ~FreeSpaceSource() = default;

    // 0 when the folder cannot be examined.
    virtual std::uint64_t FreeBytes(const std::string& folder) = 0;
};

// Free space as the file system reports it to an ordinary user.
class StatvfsFreeSpace : public FreeSpaceSource {
public:
    std::uint64_t FreeBytes(const std::string& folder) override;
};
