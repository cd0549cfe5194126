// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// Test main for widget tests: one application object for the whole program, on the offscreen
// platform unless the caller chose another (test discovery runs without ctest's environment).
// Asked for X11 without a display, it falls back to offscreen and the X11 tests skip.
#include "platform/application.h"
#include "platform/errorreport.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        || (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    testing::InitGoogleTest(&argc, argv);
    platform::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
