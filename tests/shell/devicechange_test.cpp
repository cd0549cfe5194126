// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/mounttable.h"
#include "platform/shellnamespace.h"
#include "shell/qvdevicechangehandler.h"
#include "shell/shellidlist.h"
#include "tests/support/shelltree.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Shared state for both callbacks, reached through the owner pointer given at registration; log
// records each call in the order the relay runs them, and raise makes the first callback throw
// after it has logged.
struct Calls {
    QStringList log;
    bool raise = false;
};

// Logs the message value in hex together with the relay's CurrentMountPath as seen during the
// callback, so the test can check the path is set while callbacks run; the log line is written
// before the throw, so a failing call still leaves its entry.
void first(void* owner, std::intptr_t w, std::intptr_t)
{
    auto* c = static_cast<Calls*>(owner);
    c->log << QStringLiteral("first %1 %2").arg(w, 0, 16).arg(QString::fromUtf8(TQvDeviceChangeHandler::instance().CurrentMountPath()));
    if (c->raise)
        throw std::runtime_error("callback failed");
}

void second(void* owner, std::intptr_t w, std::intptr_t)
{
    static_cast<Calls*>(owner)->log << QStringLiteral("second %1").arg(w, 0, 16);
}

// Collects the in-folder display names of the folders listed under the CSIDL_DRIVES location, so
// the test can see whether a volume shows there after RevalidateMyComputer.
QStringList computerItems()
{
    const shell::IdListPtr computer = shell::SpecialFolderLocation(CSIDL_DRIVES);
    const shell::ShellFolderPtr folder = shell::BindToFolder(computer.get());
    std::unique_ptr<ShellEnum> e;
    EXPECT_EQ(folder->enumObjects(SHCONTF_FOLDERS, e), kSOk);
    QStringList names;
    IdListPtr item;
    while (e->next(item) == kSOk)
        names << shell::GetItemDisplayName(folder.get(), item.get(), shell::DisplayNameKind::InFolder);
    return names;
}

} // namespace

TEST(DeviceChangeHandler, RelaysMountChangesInOrder)
{
    shelltest::ShellHome home;
    home.mkdir("usb");
    MountInfo root;
    root.mountPath = "/";
    root.name = QStringLiteral("File System");
    MountInfo usb;
    usb.mountPath = home.path("usb");
    usb.name = QStringLiteral("U盘");
    usb.removable = true;
    std::vector<MountInfo> table{root};
    // The source lambda captures table by reference, so each push_back or pop_back followed by
    // refresh changes what the mount table reports; it must be cleared before table goes out of
    // scope, as the end of the test does.
    MountTable::instance().setSource([&] { return table; });
    MountTable::instance().refresh();

    auto& relay = TQvDeviceChangeHandler::instance();
    Calls calls;
    relay.Register(first, &calls);
    relay.Register(second, &calls);
    relay.Register(second, &calls);
    // second was registered twice, so one second entry remains besides first, giving a count of 2.
    relay.Unregister(second, &calls); // removes the first equal pair only
    EXPECT_EQ(relay.Count(), 2);

    // A volume arrives: the broadcast returns at once, the callbacks run on the posted message.
    table.push_back(usb);
    MountTable::instance().refresh();
    // Nothing has been logged yet, which shows refresh does not call the callbacks directly;
    // qWaitFor then spins the event loop until the posted message delivers them.
    EXPECT_TRUE(calls.log.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.log.size() == 2; }, 2000));
    EXPECT_EQ(calls.log, QStringList({QStringLiteral("first 8000 ") + home.qpath("usb"), QStringLiteral("second 8000")}));

    // Computer shows the volume once re-validated.
    RevalidateMyComputer();
    EXPECT_TRUE(computerItems().contains(QStringLiteral("U盘")));

    // Removed, with the first callback failing: reported, and the second still runs.
    shelltest::MessageBoxAnswers boxes;
    calls.log.clear();
    calls.raise = true;
    table.pop_back();
    MountTable::instance().refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.log.size() == 2; }, 2000));
    // Entry 1 is from second, which still ran after first threw; removal is logged with 8004 where
    // arrival gave 8000.
    EXPECT_EQ(calls.log.value(1), QStringLiteral("second 8004"));
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("callback failed"));
    RevalidateMyComputer();
    EXPECT_FALSE(computerItems().contains(QStringLiteral("U盘")));

    relay.Unregister(first, &calls);
    relay.Unregister(second, &calls);
    EXPECT_EQ(relay.Count(), 0);
    // Clears the source lambda, which refers to the local table.
    MountTable::instance().setSource({});
}
