#pragma once

#include <string>
#include <termios.h>

// A pseudo-terminal pair in raw mode. The master side is ours; the slave side is the
// device a serial link opens. The slave stays open here as well, so the master sees no
// hang-up while the link is closed between sessions.
class PseudoTerminal {
public:
    PseudoTerminal(); // throws std::system_error when no pseudo-terminal can be made
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int MasterFd() const { return master_; }
    const std::string& DevicePath() const { return path_; }
    // The line settings the device has now, whoever set them.
    termios LineSettings() const;

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};
