#pragma once

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

// The folder the pictures go to: TARN_MANUAL_IMAGES (scripts/manual-screenshots), else the
// test's fallback in its temporary folder. Made when missing.
inline std::filesystem::path ManualImageFolder(const std::filesystem::path& fallback) {
    const char* folder = std::getenv("TARN_MANUAL_IMAGES");
    const std::filesystem::path images =
        folder != nullptr && *folder != '\0' ? std::filesystem::path(folder) : fallback;
    std::filesystem::create_directories(images);
    return images;
}

// Shows the widget, lets it lay itself out and paint, and saves its picture.
inline void TakeManualPicture(QWidget& widget, const std::filesystem::path& file) {
    widget.show();
    QApplication::processEvents();
    QTest::qWait(50);
    const QPixmap picture = widget.grab();
    ASSERT_FALSE(picture.isNull()) << file;
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG")) << file;
    EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
    widget.hide();
}
