#pragma once

#include "DiskSet.h"
#include "PartMark.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The last failed file operation: the system's error number and the file.
struct FileError {
    int code = 0;
    std::string path;

    // The system's text for the error, with the file.
    std::string Text() const;
};

// The question when the disk of the next part has no room for the next line: Yes asks for
// another disk, No stops the backup.
std::string NoRoomQuestion(const std::filesystem::path& folder);

// A line-oriented Windows-1252 text file with CR LF line ends that may span several
// disks. Writing keeps a budget of the bytes still free on the disk and continues in
// the next part (NAME.002, NAME.003 ... by the run's disk number) on the next disk when
// a line does not fit; a line is never split (a first line that does not fit leaves the
// first part empty). Reading asks for the next part when the current one is used up, also
// before the first line of an empty first part, and takes no other part than the one asked for
// unless the user confirms it. Lines are UTF-8 in memory.
//
// A file whose parts are marked ends every part with a line of its own, the part's mark
// (PartMark): its disk and the backup run that wrote it. Reading takes a part's mark off its
// end, asks for exactly the part after it and takes only that part of the same run; parts
// without a mark (files written before parts were marked) are read as before.
class CVolumeFile {
public:
    // Why writing stopped.
    enum class Stop {
        None,
        NoDisk,  // the user cancelled before a part was made
        ByUser,  // the user cancelled a disk prompt, or would not take another disk
        Failure, // a file error (reported)
    };

    explicit CVolumeFile(DiskSet& disks);
    CVolumeFile(const CVolumeFile&) = delete;
    CVolumeFile& operator=(const CVolumeFile&) = delete;
    ~CVolumeFile();

    // Writing: name is a bare file name such as ABC.MEA, created in the disk set's path.
    // Reading: name is the path of the first part.
    bool Open(const std::string& name, bool forWrite);

    // Writes the line and its CR LF. False when the backup must stop: a file error
    // (reported) or a disk prompt cancelled; every later write then fails at once.
    bool WriteLine(std::string_view line);

    // Reads the next line without its line end; at the end of a part asks for the next
    // one. False on a file error (reported) or when the user cancelled the disk prompt.
    bool ReadLine(std::string& line);

    // Closes the file. False when a write, the flush or the close failed (reported),
    // so a truncated backup is never taken for a complete one.
    [[nodiscard]] bool Close();

    // Writing: closes the file and removes every part it made (a file that was not written
    // whole). A part is removed only while it is the file made, not another of its name.
    void Discard();

    // Writing: the parts made so far, in order.
    std::vector<std::string> PartPaths() const;
    // Writing: why the file could not be written.
    Stop WriteStop() const { return stop_; }
    // Reading: whether the user cancelled the prompt for the next part.
    bool NextPartCancelled() const { return nextPartCancelled_; }

    bool IsOpen() const { return open_; }
    const std::string& Name() const { return name_; }
    std::uint64_t Budget() const { return budget_; }
    // Reading: the share of the current part read so far, from 0 to 1.
    double PartFraction() const;
    int LineCount() const { return lineCount_; }
    const FileError& LastError() const { return fileError_; }

protected:
    DiskPrompts& Prompts() const { return disks_.Prompts(); }
    // Writing: every part made from now on ends with its mark, of the disk set's run.
    void MarkParts() { markParts_ = true; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool OpenForWrite();
    // Finds the folder and budget of the part to be written (disk prompt, overwrite question).
    bool ChooseTarget();
    bool CreatePart();
    // The next part, on a disk with room for a line of `needed` bytes: after a cancelled disk
    // prompt the previous disk is measured again; while the line does not fit there the user
    // is asked for another disk or may stop the backup.
    bool OpenNextPart(std::uint64_t needed);
    bool OpenForRead(const std::filesystem::path& path);
    // Reading: takes the mark off the end of the part just opened, when it has one.
    void TakeMarkOff(std::uint64_t size);
    bool AskNextPart();
    // Reading, after a marked part: asks until the next part of the same run opens.
    bool AskMarkedPart(PartMark used);
    // The mark line of a part written onto a disk, with its line end.
    std::string MarkBytes(int disk) const;
    // Writing: ends the part with its mark (when it has room for it) and closes it.
    bool EndPart();
    bool Put(const std::string& bytes);
    bool ClosePart();
    void MakeNextPartName(int number);
    bool Fail(int code);
    void ReportFileError(const FileError& error);
    // Removes the part made last (while it is still the file made) and forgets it.
    void RemoveLastPart();

    // A part this file made: its path and its identity on the disk.
    struct MadePart {
        std::filesystem::path path;
        dev_t device = 0;
        ino_t inode = 0;
    };

    DiskSet& disks_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uint64_t budget_ = 0;
    std::uint64_t partSize_ = 0;
    int lineCount_ = 0;
    std::string name_;
    std::filesystem::path folder_;
    bool open_ = false;
    bool forWrite_ = false;
    Stop stop_ = Stop::None;
    bool nextPartCancelled_ = false;
    bool markParts_ = false;
    std::string markBytes_;            // writing: the mark of the part being written
    std::optional<PartMark> partMark_; // reading: the mark of the part being read
    std::vector<MadePart> parts_;
    FileError fileError_;
    std::string lineBytes_; // the line being written, in the file's encoding
};
