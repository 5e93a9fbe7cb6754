/*
 * Checks the online program's built-in resources: texts fetched from its string table by numeric
 * id, one message formatted with times, the splash picture and the splash window that takes its
 * size, and the About box contents.
 */
#include "OnlineResources.h"

#include "SplashWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(OnlineResources, StringTableHoldsTheProgramsTexts) {
    const StringTable& strings = OnlineStrings();
    EXPECT_EQ(strings.Load(167), QStringLiteral("This action will stop the measurement"));
    EXPECT_EQ(strings.Load(134), QStringLiteral("Unable to open window"));
    EXPECT_EQ(strings.Load(214), QStringLiteral("Used for notifying from Tarn"));
    EXPECT_EQ(strings.Load(231), QStringLiteral("Task stopped\nCommunication error"));
    EXPECT_EQ(strings.Load(57654), QStringLiteral("Unable to reload gas info"));
    // FormatText fills the message's two times from the six numbers: 0, 0, 1 gives 00:00:01 and
    // 30, 0, 0 gives 30:00:00.
    EXPECT_EQ(FormatText(strings.Load(147), 0, 0, 1, 30, 0, 0),
              QStringLiteral("Please enter an interval between 00:00:01 and 30:00:00"));
    // The stored text ends in a space, and the table keeps that space when loading it.
    EXPECT_EQ(strings.Load(209).back(), u' ');
}

TEST(OnlineResources, SplashPictureAndAboutBox) {
    const QPixmap splash = OnlineSplashPicture();
    ASSERT_FALSE(splash.isNull());
    EXPECT_EQ(splash.size(), QSize(400, 240));
    // Enabled only for this check and disabled again after hiding, so the setting does not carry
    // into later tests.
    CSplashWindow::EnableSplashScreen(true);
    CSplashWindow::ShowSplashScreen(nullptr, splash);
    ASSERT_NE(CSplashWindow::Current(), nullptr);
    EXPECT_EQ(CSplashWindow::Current()->size(), QSize(400, 240));
    CSplashWindow::HideSplashScreen();
    CSplashWindow::EnableSplashScreen(false);

    const AboutInfo about = OnlineAboutInfo();
    EXPECT_EQ(about.caption, QStringLiteral("About Online"));
    EXPECT_EQ(about.versionLine, QStringLiteral("Online Version 2.0"));
    EXPECT_EQ(about.lines.size(), 4);
    EXPECT_FALSE(about.icon.isNull());
}

} // namespace
