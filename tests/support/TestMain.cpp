// Entry point of every test program: the environment the tests expect, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    // Values already set by the caller win.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TZ", "Europe/Vienna", 0);
    setenv("TARN_SOURCE_DIR", TARN_SOURCE_DIR, 0);
    setenv("TARN_PROGRAM_DIR", TARN_PROGRAM_DIR, 0);
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
