#pragma once

// Every widget test program links this: a QApplication exists for the whole test run (on the
// platform named by QT_QPA_PLATFORM, offscreen under CTest).
