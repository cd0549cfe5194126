// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/newfolder.h"
#include "tests/support/shelltree.h"

#include <gtest/gtest.h>

using shelltest::MessageBoxAnswers;
using shelltest::ShellHome;

// CreateNewFolder returns the name it created, or an empty string when it created nothing.
TEST(NewFolder, FirstFreeNameOfEachPass)
{
    ShellHome t;
    MessageBoxAnswers boxes;
    EXPECT_EQ(CreateNewFolder(nullptr, t.path("")), QStringLiteral("New Folder"));
    // A trailing slash on the parent path is accepted; "New Folder" now exists, so the next free
    // name is " (2)".
    EXPECT_EQ(CreateNewFolder(nullptr, t.qpath("") + QLatin1Char('/')), QStringLiteral("New Folder (2)"));

    // "New Folder" and the 48 names from " (2)" to " (49)" taken: the 50th.
    t.mkdir("full");
    t.mkdir("full/New Folder");
    for (int n = 2; n <= 49; ++n)
        t.mkdir("full/New Folder (" + QByteArray::number(n) + ")");
    // The first pass counts on to " (50)", the first name still free.
    EXPECT_EQ(CreateNewFolder(nullptr, t.path("full")), QStringLiteral("New Folder (50)"));
    EXPECT_TRUE(t.exists("full/New Folder (50)"));

    // All of pass 1 taken: pass 2.
    EXPECT_EQ(CreateNewFolder(nullptr, t.path("full")), QStringLiteral("fldr"));
    // Taking "fldr2" to "fldr50" exhausts the second pass as well, "fldr" having just been
    // created.
    for (int n = 2; n <= 50; ++n)
        t.mkdir("full/fldr" + QByteArray::number(n));
    // No box was shown while creation kept succeeding.
    EXPECT_TRUE(boxes.requests.empty());

    // Both passes out of names: one box saying "New Folder" exists.
    EXPECT_EQ(CreateNewFolder(nullptr, t.path("full")), QString());
    // Running out of names in both passes is reported once, naming the first pass's base name with
    // the EEXIST text.
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.requests[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("Unable to create the folder 'New Folder'\n\n%1")
                                          .arg(QString::fromLocal8Bit(strerror(EEXIST))));
}

// A plain file as parent fails with ENOTDIR; it is reported in a single box, not once per
// candidate name.
TEST(NewFolder, OtherFailureIsToldOnce)
{
    ShellHome t;
    t.write("plain");
    MessageBoxAnswers boxes;
    EXPECT_EQ(CreateNewFolder(nullptr, t.path("plain")), QString());
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("Unable to create the folder 'New Folder'\n\n%1")
                                          .arg(QString::fromLocal8Bit(strerror(ENOTDIR))));
}

TEST(NewFolder, FormatStrPos)
{
    // Each %n takes the n-th string counting from 1; %3 has no string, so it stays as written.
    EXPECT_EQ(FormatStrPos(QStringLiteral("'%2' %1 %3"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("'b' a %3"));
    QStringList fifty;
    for (int i = 0; i < 50; ++i)
        fifty << QString::number(i);
    // Up to 50 strings are accepted, so %50 takes the last one, "49".
    EXPECT_EQ(FormatStrPos(QStringLiteral("%50"), fifty), QStringLiteral("49"));
    fifty << QStringLiteral("x");
    try {
        // A 51st string throws even though only %1 is used.
        FormatStrPos(QStringLiteral("%1"), fifty);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "FormatStrPos: Too many substitution strings");
    }
}
