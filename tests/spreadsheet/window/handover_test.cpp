// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/types.h"
#include "spreadsheet/window/handover.h"
#include "tests/support/stripsbook.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace sheetwindow;

namespace {

// Points the temporary directory somewhere for the length of a test.
class TempDirOverride {
public:
    // Saves the current TMPDIR and points it at dir. The destructor puts the saved value back, so
    // each test's temporary files land in its own directory.
    explicit TempDirOverride(const QString& dir)
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(dir));
    }
    ~TempDirOverride() { qputenv("TMPDIR", m_old); }

private:
    QByteArray m_old;
};

// Signal 0 sends nothing: kill returns 0 only while the process exists and may be signalled.
bool alive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

// Lists the directories named qelvo-handover-* in dir, hidden ones included. The tests expect none
// to be left behind.
QStringList handoverFolders(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("qelvo-handover-*")}, QDir::Dirs | QDir::Hidden);
}

} // namespace

TEST(SheetHandover, WindowReadsTheFileAndRemovesItThroughChineseAndBlankPaths)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // The directory name has Chinese characters and a space, so path encoding is exercised through
    // both TMPDIR and the output path.
    const QString temp = base.filePath(QStringLiteral("临时 文件夹"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const TempDirOverride tmp(temp);
    const QString out = base.filePath(QStringLiteral("工资条 输出.pdf"));

    HandoverOptions options;
    options.program = QStringLiteral(QELVO_SHEET_PROGRAM);
    // The window writes the workbook as PDF and ends, so the test needs no display to close.
    options.extraArguments = {QStringLiteral("--pdf"), out};
    // A positive pid means the window process was started.
    const qint64 pid = showDetached(*makeStripsBook({40, 2, 6}), options);
    ASSERT_GT(pid, 0);
    // The file was handed over in a private folder under the temporary directory.
    const QDeadlineTimer deadline(60000);
    while (alive(pid) && !deadline.hasExpired())
        QTest::qWait(50);
    ASSERT_FALSE(alive(pid)) << "the window did not finish";

    EXPECT_TRUE(QFile::exists(out));
    QProcess info;
    // pdfinfo's output contains a Pages: line for a PDF it can read, which checks that the export
    // is a real PDF.
    info.start(QStringLiteral("pdfinfo"), {out});
    info.waitForFinished(30000);
    EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:"));
    // Nothing of the handover is left.
    EXPECT_TRUE(handoverFolders(temp).isEmpty()) << handoverFolders(temp).join(',').toStdString();
}

// Returns the SHA-256 of the file's bytes, or an empty array when the file cannot be opened, so a
// vanished file never matches a hash taken earlier.
QByteArray hashOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

TEST(SheetHandover, TheWindowNeverWritesOverTheSalaryWorkbookOfTheStrips)
{
    QTemporaryDir base;
    ASSERT_TRUE(QDir(base.path()).mkdir(QStringLiteral("tmp")));
    const TempDirOverride tmp(base.filePath(QStringLiteral("tmp")));
    const QString salary = base.filePath(QStringLiteral("十二月 工资.xlsx"));
    {
        QFile f(salary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the clerk's salary workbook");
    }
    const QByteArray before = hashOf(salary);
    // Strips made from that workbook carry its path; the window is told to export onto it.
    auto strips = makeStripsBook({4, 1, 3});
    strips->addSourceFile(salary.toStdString());
    HandoverOptions options;
    options.program = QStringLiteral(QELVO_SHEET_PROGRAM);
    options.extraArguments = {QStringLiteral("--pdf"), salary};
    const qint64 pid = showDetached(*strips, options);
    const QDeadlineTimer deadline(60000);
    while (alive(pid) && !deadline.hasExpired())
        QTest::qWait(50);
    ASSERT_FALSE(alive(pid)) << "the window did not finish";
    // The refused export leaves the workbook's bytes as they were, with no file beside it and no
    // handover folder in tmp.
    EXPECT_EQ(hashOf(salary), before);
    EXPECT_EQ(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"tmp", "十二月 工资.xlsx"}));
    EXPECT_TRUE(handoverFolders(base.filePath(QStringLiteral("tmp"))).isEmpty());
}

TEST(SheetProgram, PdfExportNeverReplacesTheWorkbookShownNorADevice)
{
    QTemporaryDir base;
    const QString input = base.filePath(QStringLiteral("工资 表.xlsx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QELVO_TEST_DATA "/payroll/input.xlsx"), input));
    const QByteArray before = hashOf(input);
    const QString link = base.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(input, link));
    // There are three refused targets: the open workbook, a symlink to it, and /dev/null. Each
    // must end the program with exit code 1 and a message on stderr, and leave the workbook's hash
    // unchanged. The first two messages say the target is the open source file and will not be
    // overwritten; the third says it is not a regular file.
    const struct {
        QString target;
        const char* says;
    } cases[] = {
        {input, "是打开的源文件，不会被改写"},
        {link, "是打开的源文件，不会被改写"},
        {QStringLiteral("/dev/null"), "不是普通文件"},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.start(QStringLiteral(QELVO_SHEET_PROGRAM), {input, QStringLiteral("--pdf"), c.target});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1) << c.target.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QString::fromUtf8(c.says)))
            << c.target.toStdString();
        EXPECT_EQ(hashOf(input), before) << c.target.toStdString();
    }
    // Confirms /dev/null is a character device, so the third case really tests a non-regular
    // target.
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // Elsewhere the export is written.
    QProcess p;
    p.start(QStringLiteral(QELVO_SHEET_PROGRAM), {input, QStringLiteral("--pdf"), base.filePath(QStringLiteral("out.pdf"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // QDir::System adds device files and broken links to the listing, so nothing written beside
    // the input can hide from this check.
    EXPECT_EQ(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{"link.pdf", "out.pdf", "工资 表.xlsx"}));
}

TEST(SheetHandover, FailsCleanlyWithoutTheWindowProgram)
{
    QTemporaryDir base;
    const TempDirOverride tmp(base.path());
    HandoverOptions options;
    options.program = base.filePath(QStringLiteral("no-such-program"));
    // A program path that does not exist makes showDetached throw ss::Error, and no handover
    // folder remains under TMPDIR.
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
    // isHandoverFile is false for a file outside a qelvo-handover-* folder, and removeHandoverFile
    // then leaves that file in place.
    EXPECT_FALSE(isHandoverFile(own));
    removeHandoverFile(own);
    EXPECT_TRUE(QFile::exists(own));

    const QString folder = base.filePath(QStringLiteral("qelvo-handover-abc123"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString handed = folder + QStringLiteral("/工作簿1.xlsx");
    ASSERT_TRUE(QFile::copy(own, handed));
    // Inside such a folder the file counts as handed over, and removing it also removes the folder
    // it was alone in.
    EXPECT_TRUE(isHandoverFile(handed));
    removeHandoverFile(handed);
    EXPECT_FALSE(QFile::exists(handed));
    EXPECT_FALSE(QDir(folder).exists());
}
