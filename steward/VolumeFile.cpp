#include "VolumeFile.h"

#include "Cp1252.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxMessageCharacters = 99;

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The disk number that an extension of three or more digits gives.
std::optional<int> DiskNumberOf(const std::string& extension) {
    if (extension.size() < 3 || extension.size() > 9 || !AllDigits(extension)) {
        return std::nullopt;
    }
    return std::stoi(extension);
}

// A part's name less its last four characters (its extension).
std::string StemOf(const std::string& name) {
    return name.substr(0, name.size() >= 4 ? name.size() - 4 : 0);
}

// The name of a further part: the stem, "." and the number in three digits (ABC.MEA,
// ABC.002, ABC.003 ...).
std::string ContinuationName(const std::string& name, int number) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%03d", number);
    return StemOf(name) + suffix;
}

// The number of a further part from its name, or nothing for the first part.
std::optional<int> PartNumber(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return std::nullopt;
    }
    return DiskNumberOf(name.substr(dot + 1));
}

// The numbers of the further parts (2 and up) in a folder whose names begin with the prefix.
std::vector<int> FurtherPartNumbers(const fs::path& folder, const std::string& prefix) {
    std::vector<int> numbers;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        if (const std::optional<int> number = PartNumber(name); number && *number >= 2) {
            numbers.push_back(*number);
        }
    }
    return numbers;
}

// The lowest-numbered further part of a file in a folder. A file that starts on a
// later disk of a full backup continues with that disk's number, not with 2.
std::optional<int> LowestContinuation(const fs::path& folder, const std::string& firstName) {
    const std::vector<int> numbers = FurtherPartNumbers(folder, StemOf(firstName) + ".");
    if (numbers.empty()) {
        return std::nullopt;
    }
    return *std::min_element(numbers.begin(), numbers.end());
}

// The further part of a file that a folder holds in place of the one asked for: nothing when the
// folder holds the part asked for or no further part of the file at all.
std::optional<int> OtherContinuation(const fs::path& folder, const std::string& firstName, int asked) {
    std::error_code error;
    if (fs::exists(folder / ContinuationName(firstName, asked), error)) {
        return std::nullopt;
    }
    return LowestContinuation(folder, firstName);
}

// The disk that a folder of a backup run holds, as its further parts tell: a disk after the first
// is only asked for when a file goes on onto it, so the highest-numbered further part in the
// folder is the disk's own number. Nothing for a folder without further parts (the first disk).
std::optional<int> DiskOfFolder(const fs::path& folder) {
    const std::vector<int> numbers = FurtherPartNumbers(folder, {});
    if (numbers.empty()) {
        return std::nullopt;
    }
    return *std::max_element(numbers.begin(), numbers.end());
}

// A folder as the select drive/path dialog shows it: ending with the separator.
std::string FolderText(const fs::path& folder) {
    std::string text = folder.string();
    if (!text.empty() && text.back() != '/') {
        text += '/';
    }
    return text;
}

// Cuts a UTF-8 text after a number of characters.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && characters++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

// Removes a file while it is still the one made (same disk and file number), not another file
// that took its name since.
void RemoveIfSame(const fs::path& path, dev_t device, ino_t inode) {
    struct stat now {};
    if (stat(path.c_str(), &now) == 0 && now.st_dev == device && now.st_ino == inode) {
        std::error_code error;
        fs::remove(path, error);
    }
}

// The question when the folder chosen for the part after the first holds another part of the
// file than the one asked for: Yes goes on with the part found, No asks for the disk again.
std::string OtherPartQuestion(const std::filesystem::path& folder, const std::string& found,
                              const std::string& asked) {
    return "The folder " + FolderText(folder) + " holds " + found + ", not " + asked +
           ".\nDo you wish to continue the restore with " + found + "?";
}

// The message when the folder chosen for the next part of a marked file holds a part of that name
// from another backup run (or another disk of it): the user is asked for the disk again.
std::string OtherRunMessage(const std::filesystem::path& folder, const std::string& name,
                            const std::optional<PartMark>& found, const PartMark& wanted) {
    const auto of = [](const PartMark& mark) {
        return "the backup run " + mark.run + " (disk " + std::to_string(mark.disk) + ")";
    };
    return "The folder " + FolderText(folder) + " holds " + name + " of " +
           (found ? of(*found)
                  : std::string("no backup run (its mark is missing: the part is cut short, or was written "
                                "by an earlier version)")) +
           ",\nnot of " + of(wanted) + ".\nOnly the parts of one backup run are restored together.";
}

} // namespace

std::string NoRoomQuestion(const std::filesystem::path& folder) {
    return "There is not enough free space in " + FolderText(folder) +
           "\nfor the rest of the backup.\nDo you wish to insert another disk?";
}

std::string FileError::Text() const {
    return path + ": " + std::generic_category().message(code);
}

CVolumeFile::CVolumeFile(DiskSet& disks) : disks_(disks) {}

CVolumeFile::~CVolumeFile() = default;

bool CVolumeFile::Open(const std::string& name, bool forWrite) {
    forWrite_ = forWrite;
    stop_ = Stop::None;
    nextPartCancelled_ = false;
    parts_.clear();
    lineCount_ = 0;
    if (forWrite) {
        name_ = name;
        open_ = OpenForWrite();
    } else {
        const fs::path path(name);
        name_ = path.filename().string();
        folder_ = path.parent_path();
        open_ = OpenForRead(path);
    }
    return open_;
}

bool CVolumeFile::OpenForWrite() {
    if (!ChooseTarget()) {
        stop_ = Stop::NoDisk;
        return false;
    }
    return CreatePart();
}

bool CVolumeFile::ChooseTarget() {
    // Every part starts with its own budget: what is left of the previous disk does not
    // carry over to the next.
    budget_ = 0;
    std::string path = disks_.GetPath();
    if (path.empty()) {
        return false;
    }
    fs::path full = fs::path(path) / name_;
    std::error_code error;
    while (fs::exists(full, error)) {
        if (disks_.Prompts().AskYesNo(full.string() + " does allready exist!\n Do you wish to overwrite")) {
            const std::uintmax_t size = fs::file_size(full, error);
            budget_ = error ? 0 : size;
            break;
        }
        budget_ = 0;
        if (!disks_.AskForDisk()) {
            return false;
        }
        path = disks_.GetPath();
        if (path.empty()) {
            return false;
        }
        full = fs::path(path) / name_;
    }
    const std::uint64_t free = disks_.GetFreeSpace();
    budget_ = free > std::numeric_limits<std::uint64_t>::max() - budget_
                  ? std::numeric_limits<std::uint64_t>::max()
                  : budget_ + free;
    folder_ = path;
    return true;
}

std::string CVolumeFile::MarkBytes(int disk) const {
    return markParts_ ? PartMark{disk, disks_.Run()}.Line() + "\r\n" : std::string();
}

bool CVolumeFile::CreatePart() {
    const fs::path path = folder_ / name_;
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (!file_) {
        return Fail(errno);
    }
    markBytes_ = MarkBytes(disks_.GetDiskNumber());
    struct stat made {};
    if (fstat(fileno(file_.get()), &made) == 0) {
        parts_.push_back({path, made.st_dev, made.st_ino});
    }
    lineCount_ = 0;
    return true;
}

bool CVolumeFile::OpenNextPart(std::uint64_t needed) {
    for (;;) {
        // The disk prompt; Cancel keeps the previous disk, whose free space is measured anew.
        if (!ChooseTarget()) {
            stop_ = Stop::ByUser;
            return false;
        }
        if (budget_ >= needed) {
            return CreatePart();
        }
        // After Cancel the user has no other disk: the backup stops without a further question.
        if (disks_.PromptCancelled() || !disks_.Prompts().AskYesNo(NoRoomQuestion(folder_))) {
            stop_ = Stop::ByUser;
            return false;
        }
        disks_.AskAgain();
    }
}

bool CVolumeFile::OpenForRead(const fs::path& path) {
    partMark_.reset();
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) {
        return Fail(errno);
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    budget_ = error ? 0 : size;
    TakeMarkOff(budget_);
    partSize_ = budget_;
    return true;
}

void CVolumeFile::TakeMarkOff(std::uint64_t size) {
    // A mark is one short line: only the end of the part is looked at.
    const std::uint64_t tail = std::min<std::uint64_t>(size, 256);
    std::string bytes(static_cast<std::size_t>(tail), '\0');
    const bool read = tail > 0 && fseeko(file_.get(), static_cast<off_t>(size - tail), SEEK_SET) == 0 &&
                      std::fread(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size();
    std::rewind(file_.get());
    if (!read || bytes.back() != '\n') {
        return; // the writer ends its mark with CR LF
    }
    std::string_view text(bytes);
    text.remove_suffix(text.ends_with("\r\n") ? 2 : 1);
    const std::size_t newline = text.rfind('\n');
    if (newline == std::string_view::npos && tail < size) {
        return; // a last line longer than any mark
    }
    const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
    if (std::optional<PartMark> mark = PartMark::Parse(text.substr(start))) {
        partMark_ = std::move(mark);
        budget_ = size - (tail - start);
    }
}

double CVolumeFile::PartFraction() const {
    return partSize_ == 0 ? 0.0 : 1.0 - static_cast<double>(budget_) / static_cast<double>(partSize_);
}

bool CVolumeFile::WriteLine(std::string_view line) {
    if (!open_ || !forWrite_) {
        return false;
    }
    // Most lines are plain ASCII, which is the same in both encodings.
    std::string& bytes = lineBytes_;
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        bytes.assign(line);
    } else {
        bytes = ToCp1252(line);
    }
    bytes += "\r\n";
    // The part's mark always has room after its last line.
    if (budget_ < bytes.size() + markBytes_.size()) {
        // The line goes whole into the next part on the next disk; a first line that does not fit
        // leaves the first part empty but for its mark (the reader then asks for the next part at
        // once).
        if (!EndPart()) {
            return false;
        }
        disks_.NextDisk();
        MakeNextPartName(disks_.GetDiskNumber());
        if (!OpenNextPart(bytes.size() + MarkBytes(disks_.GetDiskNumber()).size())) {
            open_ = false;
            return false;
        }
    }
    if (!Put(bytes)) {
        return false;
    }
    ++lineCount_;
    return true;
}

bool CVolumeFile::Put(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
        return Fail(errno);
    }
    budget_ -= std::min<std::uint64_t>(budget_, bytes.size());
    return true;
}

bool CVolumeFile::EndPart() {
    // A disk with less room than the mark itself keeps its part without one.
    if (!markBytes_.empty() && budget_ >= markBytes_.size() && !Put(markBytes_)) {
        return false;
    }
    return ClosePart();
}

bool CVolumeFile::ReadLine(std::string& line) {
    if (!open_ || forWrite_) {
        return false;
    }
    // The end of the file, or its mark, is the end of the part, whatever its line ends.
    for (;;) {
        if (budget_ > 0) {
            const int next = std::getc(file_.get());
            if (next != EOF) {
                std::ungetc(next, file_.get());
                break;
            }
            if (std::ferror(file_.get())) {
                return Fail(errno);
            }
        }
        if (!AskNextPart()) {
            return false;
        }
    }
    std::string bytes;
    std::uint64_t consumed = 0;
    int c = EOF;
    while (consumed < budget_ && (c = getc_unlocked(file_.get())) != EOF) {
        ++consumed;
        if (c == '\n') {
            break;
        }
        bytes += static_cast<char>(c);
    }
    if (std::ferror(file_.get())) {
        return Fail(errno);
    }
    if (c == '\n' && !bytes.empty() && bytes.back() == '\r') {
        bytes.pop_back();
    }
    budget_ -= std::min(budget_, consumed);
    ++lineCount_;
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
        line = std::move(bytes);
    } else {
        line = FromCp1252(bytes);
    }
    return true;
}

bool CVolumeFile::Close() {
    if (open_) {
        open_ = false;
        if (forWrite_) {
            EndPart();
        } else {
            file_.reset();
        }
    }
    // Writing that stopped once a part was made left no whole file.
    return stop_ != Stop::ByUser && stop_ != Stop::Failure;
}

bool CVolumeFile::ClosePart() {
    std::FILE* file = file_.release();
    if (file == nullptr) {
        return true;
    }
    int code = 0;
    if (std::fflush(file) != 0) {
        code = errno;
    }
    if (std::fclose(file) != 0 && code == 0) {
        code = errno;
    }
    return code == 0 || Fail(code);
}

bool CVolumeFile::AskNextPart() {
    if (partMark_) {
        return AskMarkedPart(*partMark_);
    }
    const fs::path usedFolder = folder_;
    const std::string usedName = name_;
    // The number of the next part, shown in the prompt: one more than the part in use, or for a
    // first part its own continuation beside it, else one more than the disk it lies on.
    const bool firstPart = !PartNumber(usedName);
    const int number =
        firstPart
            ? LowestContinuation(usedFolder, usedName).value_or(DiskOfFolder(usedFolder).value_or(1) + 1)
            : *PartNumber(usedName) + 1;
    file_.reset();
    open_ = false;
    lineCount_ = 0;
    for (;;) {
        const std::optional<std::string> chosen =
            disks_.Prompts().SelectPath(InsertDiskMessage(number), FolderText(usedFolder));
        if (!chosen) {
            nextPartCancelled_ = true;
            return false;
        }
        const fs::path folder(*chosen);
        // The number of a first part's continuation is only a guess: another part of the file
        // may be the right one (a file that started on a later disk) or a disk skipped, which
        // only the user can tell. A further part is always followed by the next number.
        const std::optional<int> other =
            firstPart ? OtherContinuation(folder, usedName, number) : std::nullopt;
        if (other && !disks_.Prompts().AskYesNo(OtherPartQuestion(folder, ContinuationName(usedName, *other),
                                                                  ContinuationName(usedName, number)))) {
            continue;
        }
        folder_ = folder;
        name_ = ContinuationName(usedName, other.value_or(number));
        if (OpenForRead(folder_ / name_)) {
            open_ = true;
            return true;
        }
    }
}

bool CVolumeFile::AskMarkedPart(const PartMark used) {
    // The mark names the disk of the part, so the next one is known: the part of the next disk,
    // written by the same run.
    const fs::path usedFolder = folder_;
    const PartMark wanted{used.disk + 1, used.run};
    const std::string wantedName = ContinuationName(name_, wanted.disk);
    file_.reset();
    open_ = false;
    lineCount_ = 0;
    for (;;) {
        const std::optional<std::string> chosen =
            disks_.Prompts().SelectPath(InsertDiskMessage(wanted.disk), FolderText(usedFolder));
        if (!chosen) {
            nextPartCancelled_ = true;
            return false;
        }
        folder_ = *chosen;
        name_ = wantedName;
        if (!OpenForRead(folder_ / name_)) {
            continue; // its file error was shown
        }
        if (partMark_ == wanted) {
            open_ = true;
            return true;
        }
        disks_.Prompts().ShowMessage(OtherRunMessage(folder_, name_, partMark_, wanted));
        file_.reset();
    }
}

void CVolumeFile::Discard() {
    file_.reset();
    open_ = false;
    while (!parts_.empty()) {
        RemoveLastPart();
    }
}

std::vector<std::string> CVolumeFile::PartPaths() const {
    std::vector<std::string> paths;
    for (const MadePart& part : parts_) {
        paths.push_back(part.path.string());
    }
    return paths;
}

void CVolumeFile::RemoveLastPart() {
    if (!parts_.empty()) {
        RemoveIfSame(parts_.back().path, parts_.back().device, parts_.back().inode);
        parts_.pop_back();
    }
}

void CVolumeFile::MakeNextPartName(int number) {
    name_ = ContinuationName(name_, number);
}

bool CVolumeFile::Fail(int code) {
    fileError_ = FileError{code, (folder_ / name_).string()};
    file_.reset();
    open_ = false;
    if (forWrite_) {
        stop_ = Stop::Failure;
    }
    ReportFileError(fileError_);
    return false;
}

void CVolumeFile::ReportFileError(const FileError& error) {
    disks_.Prompts().ShowMessage(FirstCharacters(error.Text(), kMaxMessageCharacters));
}
