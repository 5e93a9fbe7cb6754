// The offline program's picture of the manual: its sheet on the Up/Download page, with the
// tasks of the connected monitor to upload into.
#include "ManualImages.h"
#include "OfflineSheetFixture.h"

namespace {

class OfflineScreenshots : public OfflineSheetFixture {};

TEST_F(OfflineScreenshots, UpDownloadPage) {
    const std::filesystem::path images = ManualImageFolder(Base() / "images");
    system().CreateTaskDatabase("Harbour survey", MonitorSerial);
    system().CreateTaskDatabase("Night logging, hall 3", MonitorSerial);
    ShowSheet();
    ASSERT_EQ(sheet->ActiveIndex(), COfflineSequenceSheet::UpDownloadPageIndex);
    TakeManualPicture(*sheet, images / "offline-updownload.png");
    EXPECT_EQ(exits, 0);
}

} // namespace
