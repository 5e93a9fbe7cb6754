#pragma once

#include "Application.h"
#include "FilterConfiguration.h"

#include <functional>
#include <memory>

class COfflineSequenceSheet;
class CUpDownloadPage;
class MonitorConnection;

// The offline program's application: a dialog program whose start-up runs the sequence settings
// sheet modally, opened on its Up/Download page, and ends when the sheet closes.
class COfflineApp : public Application {
public:
    static constexpr int UnableToOpenSystemDatabaseTextId = 136;
    static constexpr int SystemDatabaseNotOpenedTextId = 184;

    // exitProgram: how the Up/Download page ends the program when no monitor can be reached
    // (empty: exit code 1).
    explicit COfflineApp(MonitorConnection& connection, std::function<void()> exitProgram = {});
    ~COfflineApp() override;

    // Runs the whole program; false in every case, so that no event loop follows.
    bool InitInstance() override;

    // While the sheet runs.
    COfflineSequenceSheet* Sheet() const { return sheet_.get(); }
    CUpDownloadPage* UpDownloadPage() const { return page_.get(); }

protected:
    void OnHelp() override;

private:
    // Takes the measurement prototype's sampling settings into the current sequence.
    static void LoadPrototypeSamplingSettings();
    void DetachObservers();

    MonitorConnection& connection_;
    std::function<void()> exitProgram_;
    FilterConfiguration configuration_;
    std::unique_ptr<COfflineSequenceSheet> sheet_;
    std::unique_ptr<CUpDownloadPage> page_;
    bool observersAttached_ = false;
};
