#pragma once

#include "OnlineSessionFixture.h"
#include "SmallTmpfs.h"

#include <memory>
#include <string>

// The online session with its program folder on a small tmpfs of its own (8 MB, 64 files), which
// the test fills up and gives back (needs the right to mount; skipped without it).
class OnlineSessionOnSmallDisk : public OnlineSession {
protected:
    void SetUp() override {
        OnlineSession::SetUp();
        disk_ = std::make_unique<SmallTmpfs>(folder.Path() / "disk", "size=8m,nr_inodes=64");
        if (!disk_->Mounted()) {
            GTEST_SKIP() << "no small file system can be mounted here";
        }
        std::filesystem::copy(Base(), Program(), std::filesystem::copy_options::recursive);
        system().SetBaseDirectory(Program());
    }

    void TearDown() override {
        OnlineSession::TearDown();
        disk_.reset();
    }

    std::filesystem::path Program() const { return disk_->Path() / "program"; }

    std::string ShownTexts() const { return messages.ShownTexts(); }

    std::unique_ptr<SmallTmpfs> disk_;
};
