// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/directorywatch.h"
#include "shell/changehandlerthread.h"
#include "shell/shellmessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr int kMessage = WM_USER + 101;

// Records the slots of the messages the watcher posts, on the thread that owns it.
class Owner : public QObject {
public:
    QList<int> slotsSeen;
    bool event(QEvent* e) override
    {
        if (e->type() == ShellMessageEvent::eventType()) {
            auto* m = static_cast<ShellMessageEvent*>(e);
            EXPECT_EQ(m->message(), kMessage);
            slotsSeen << int(m->wParam());
            return true;
        }
        return QObject::event(e);
    }
};

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(ChangeHandlerThread, SeesCreatedAndRemovedFiles)
{
    QTemporaryDir dir;
    Owner owner;
    TChangeHandlerThread watcher(&owner, kMessage);
    int slot = -1;
    ASSERT_TRUE(watcher.WatchDirectory(dir.path(), FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME,
                                       false, &slot));
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(watcher.WatchCount(), 1);

    touch(dir.filePath(QStringLiteral("新建.txt")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.slotsSeen.isEmpty(); }, 5000));
    EXPECT_EQ(owner.slotsSeen.value(0), 0);

    owner.slotsSeen.clear();
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("新建.txt"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.slotsSeen.isEmpty(); }, 5000));

    // A change the filter does not ask for posts nothing.
    owner.slotsSeen.clear();
    ASSERT_TRUE(watcher.StopAllWatches());
    ASSERT_TRUE(watcher.WatchDirectory(dir.path(), FILE_NOTIFY_CHANGE_DIR_NAME, false, &slot));
    touch(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.slotsSeen.isEmpty(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.slotsSeen.size(), 1);
}

TEST(ChangeHandlerThread, SubtreeAndFolderGone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
    Owner owner;
    TChangeHandlerThread watcher(&owner, kMessage);
    int slot = -1;
    ASSERT_TRUE(watcher.WatchDirectory(dir.filePath(QStringLiteral("a")), FILE_NOTIFY_CHANGE_DIR_NAME, true, &slot));
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("a/b"))).mkdir(QStringLiteral("c")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.slotsSeen.isEmpty(); }, 5000));

    // The watched folder deleted: one more message, and its slot is free again.
    owner.slotsSeen.clear();
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("a"))).removeRecursively());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.slotsSeen.isEmpty() && watcher.WatchCount() == 0; }, 5000));
}

TEST(ChangeHandlerThread, SixtyThreeSlots)
{
    QTemporaryDir dir;
    Owner owner;
    TChangeHandlerThread watcher(&owner, kMessage);
    for (int i = 0; i < TChangeHandlerThread::kSlotCount; ++i) {
        const QString sub = dir.filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(sub));
        int slot = -1;
        ASSERT_TRUE(watcher.WatchDirectory(sub, FILE_NOTIFY_CHANGE_FILE_NAME, false, &slot));
        EXPECT_EQ(slot, i);
    }
    int slot = 0;
    EXPECT_FALSE(watcher.WatchDirectory(dir.path(), FILE_NOTIFY_CHANGE_FILE_NAME, false, &slot));
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(watcher.WatchCount(), 63);

    // Closing one frees its slot for the next watch; a missing folder is refused.
    ASSERT_TRUE(watcher.CloseWatch(7));
    EXPECT_TRUE(watcher.WatchDirectory(dir.path(), FILE_NOTIFY_CHANGE_FILE_NAME, false, &slot));
    EXPECT_EQ(slot, 7);
    ASSERT_TRUE(watcher.CloseWatch(8));
    EXPECT_FALSE(watcher.WatchDirectory(dir.filePath(QStringLiteral("missing")), FILE_NOTIFY_CHANGE_FILE_NAME, false, &slot));
    EXPECT_EQ(slot, -1);
    // The slot a watch left is told in its messages.
    touch(dir.filePath(QStringLiteral("5/f")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner.slotsSeen.contains(5); }, 5000));
}

TEST(ChangeHandlerThread, StoppedAndDestroyedInsideItsWaits)
{
    QTemporaryDir dir;
    Owner owner;
    for (int round = 0; round < 20; ++round) {
        TChangeHandlerThread watcher(&owner, kMessage);
        if (round % 2) {
            ASSERT_TRUE(watcher.WatchDirectory(dir.path(), FILE_NOTIFY_CHANGE_FILE_NAME, false));
            ASSERT_TRUE(watcher.StopAllWatches());
            EXPECT_EQ(watcher.WatchCount(), 0);
            ASSERT_TRUE(watcher.WatchDirectory(dir.path(), FILE_NOTIFY_CHANGE_FILE_NAME, false));
        }
        // Destroyed while the worker waits: it ends at once and closes the watch.
    }
    // Messages still queued for the owner are harmless.
    QCoreApplication::processEvents();
}
