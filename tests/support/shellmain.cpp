// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// Test main for the shell layer: the user's data and configuration folders point into one
// temporary folder for the whole run, set before GLib first reads them, so that the Trash,
// recent documents and the registry store of the tests are never the real user's. The
// temporary folder lies beside the tests' own temporary folders (same volume), so GIO moves
// their files into this Trash and not into a Trash of another volume.
#include "platform/application.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir user;
    if (!user.isValid())
        return 2;
    QDir(user.path()).mkpath(QStringLiteral("data"));
    QDir(user.path()).mkpath(QStringLiteral("config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(user.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(user.filePath(QStringLiteral("config"))));
    qputenv("QELVO_TEST_USER_DIR", QFile::encodeName(user.path()));
    QStandardPaths::setTestModeEnabled(true);
    testing::InitGoogleTest(&argc, argv);
    platform::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
