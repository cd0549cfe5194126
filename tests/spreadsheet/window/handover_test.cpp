// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/types.h"
#include "spreadsheet/window/handover.h"
#include "tests/support/stripsbook.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace sheetwindow;

namespace {

// Points the temporary directory somewhere for the length of a test.
class TempDirOverride {
public:
    explicit TempDirOverride(const QString& dir)
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(dir));
    }
    ~TempDirOverride() { qputenv("TMPDIR", m_old); }

private:
    QByteArray m_old;
};

bool alive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

QStringList handoverFolders(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("qelvo-handover-*")}, QDir::Dirs | QDir::Hidden);
}

} // namespace

TEST(SheetHandover, WindowReadsTheFileAndRemovesItThroughChineseAndBlankPaths)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString temp = base.filePath(QStringLiteral("临时 文件夹"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const TempDirOverride tmp(temp);
    const QString out = base.filePath(QStringLiteral("工资条 输出.pdf"));

    HandoverOptions options;
    options.program = QStringLiteral(QELVO_SHEET_PROGRAM);
    // The window writes the workbook as PDF and ends, so the test needs no display to close.
    options.extraArguments = {QStringLiteral("--pdf"), out};
    const qint64 pid = showDetached(*makeStripsBook({40, 2, 6}), options);
    ASSERT_GT(pid, 0);
    // The file was handed over in a private folder under the temporary directory.
    const QDeadlineTimer deadline(60000);
    while (alive(pid) && !deadline.hasExpired())
        QTest::qWait(50);
    ASSERT_FALSE(alive(pid)) << "the window did not finish";

    EXPECT_TRUE(QFile::exists(out));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {out});
    info.waitForFinished(30000);
    EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:"));
    // Nothing of the handover is left.
    EXPECT_TRUE(handoverFolders(temp).isEmpty()) << handoverFolders(temp).join(',').toStdString();
}

TEST(SheetHandover, FailsCleanlyWithoutTheWindowProgram)
{
    QTemporaryDir base;
    const TempDirOverride tmp(base.path());
    HandoverOptions options;
    options.program = base.filePath(QStringLiteral("no-such-program"));
    EXPECT_THROW(showDetached(*makeStripsBook({2, 1, 3}), options), ss::Error);
    EXPECT_TRUE(handoverFolders(base.path()).isEmpty());
}

TEST(SheetHandover, OnlyHandoverFilesAreRemoved)
{
    QTemporaryDir base;
    // A user's own workbook passed as --handover stays where it is.
    const QString own = base.filePath(QStringLiteral("工资表.xlsx"));
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_FALSE(isHandoverFile(own));
    removeHandoverFile(own);
    EXPECT_TRUE(QFile::exists(own));

    const QString folder = base.filePath(QStringLiteral("qelvo-handover-abc123"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString handed = folder + QStringLiteral("/工作簿1.xlsx");
    ASSERT_TRUE(QFile::copy(own, handed));
    EXPECT_TRUE(isHandoverFile(handed));
    removeHandoverFile(handed);
    EXPECT_FALSE(QFile::exists(handed));
    EXPECT_FALSE(QDir(folder).exists());
}
