/*
 * Checks the program's start-up through COfflineApp::InitInstance, which returns false in both
 * cases shown. With a system database, it runs the offline sequence sheet modally, and the modal
 * answer closes the sheet with OK. Without one, only the message with
 * SystemDatabaseNotOpenedTextId appears. SetUp hands the start-up a closed system database and a
 * hub without the current sequence and measurement store, so the program opens and attaches them
 * itself. TearDown destroys the app before putting them back.
 */
#include "OfflineApp.h"

#include "CurrentSequence.h"
#include "MeasurementStore.h"
#include "NotificationHub.h"
#include "OfflineSheetFixture.h"
#include "StandardCommands.h"

#include <QPushButton>
#include <filesystem>

namespace {

// The program's start-up: the sheet runs modally on the Up/Download page over the prototype's
// sampling settings, and the program ends when it closes; without a system database the sheet is
// never shown.
class OfflineAppTest : public OfflineSheetFixture {
protected:
    void SetUp() override {
        OfflineSheetFixture::SetUp();
        system().CloseSystemDatabase(); // the program opens it
        // They are detached here so that the check inside the sheet sees only the observers the
        // program attached, in the program's order.
        hub().Detach(&GetCurrentSequence());
        hub().Detach(&GetMeasurementStore());
    }
    void TearDown() override {
        app.reset();
        hub().Attach(&GetMeasurementStore());
        hub().Attach(&GetCurrentSequence());
        OfflineSheetFixture::TearDown();
    }

    std::unique_ptr<COfflineApp> app;
};

TEST_F(OfflineAppTest, RunsTheSheetOnTheUpDownloadPageUntilItCloses) {
    app = std::make_unique<COfflineApp>(*connection, [this] { ++exits; });
    bool sheetShown = false;
    AnswerNextModal([&](QWidget* window) {
        auto* shown = dynamic_cast<COfflineSequenceSheet*>(window);
        ASSERT_NE(shown, nullptr);
        sheetShown = true;
        EXPECT_EQ(shown->ActiveIndex(), COfflineSequenceSheet::UpDownloadPageIndex);
        EXPECT_EQ(app->MainWindow(), shown);
        EXPECT_FLOAT_EQ(sequence().GetSequenceAirPressure(), 101.3f) << "the prototype's sampling settings";
        EXPECT_EQ(hub().Observers(), (std::vector<Observer*>{&GetMeasurementStore(), &GetCurrentSequence()}));
        shown->Item<QPushButton>(DialogResult::Ok)->click();
    });
    EXPECT_FALSE(app->InitInstance());
    EXPECT_TRUE(sheetShown);
    // The exit callback is not called when the sheet closes with OK.
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(OfflineAppTest, WithoutASystemDatabaseTheSheetIsNeverShown) {
    // Removing this file is enough to make the program's opening of the system database fail.
    std::filesystem::remove(Base() / "data/SYSTEM.db");
    app = std::make_unique<COfflineApp>(*connection, [this] { ++exits; });
    bool anyModal = false;
    AnswerNextModal(
        [&](QWidget* window) { anyModal = dynamic_cast<COfflineSequenceSheet*>(window) != nullptr; }, 300);
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(boxes.ShownIds(), std::vector<int>{COfflineApp::SystemDatabaseNotOpenedTextId});
    EXPECT_FALSE(anyModal);
}

} // namespace
