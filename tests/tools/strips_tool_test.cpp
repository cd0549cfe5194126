// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/xlsxwriter.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/dump.h"
#include "tests/support/unprivileged.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>

namespace {

// What one run of the tool gave back: its exit code and its standard output and error, each
// decoded from UTF-8 once the process has ended.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class StripsToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The input's name has non-ASCII characters and a space, so every test passes the tool a
        // path that needs both handled.
        m_input = m_dir.filePath(QStringLiteral("十二月 工资.xlsx"));
        // The copy goes into a fresh temporary folder, so no test can change the shared fixture;
        // ASSERT stops the test if the copy fails.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QELVO_TEST_DATA "/payroll/input.xlsx"), m_input));
        // A copy of the tool in a folder of the test's own, so that its sys.ini (kept beside
        // the executable) is the test's too.
        QDir(m_dir.path()).mkdir(QStringLiteral("bin"));
        m_tool = m_dir.filePath(QStringLiteral("bin/qelvo-strips"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QELVO_STRIPS_TOOL), m_tool));
    }

    // The bytes are written unchanged, so a test controls the encoding, byte-order mark and line
    // endings exactly; WriteOnly truncates, so each call replaces the earlier content, and the
    // file closes when `ini` goes out of scope, before the tool runs.
    void writeSysIni(const QByteArray& bytes)
    {
        QFile ini(m_dir.filePath(QStringLiteral("bin/sys.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(bytes);
    }

    // Runs the tool in the C locale (English messages) unless told another. `unprivileged`:
    // as the user nobody when the suite runs as root (CI does), so that permissions hold.
    Result run(const QStringList& args, const QString& locale = QStringLiteral("C.UTF-8"), bool unprivileged = false)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides every other locale variable, so the language of the tool's messages
        // depends only on the `locale` argument.
        env.insert(QStringLiteral("LC_ALL"), locale);
        p.setProcessEnvironment(env);
        // Without root the flag changes nothing: the tool already runs as an ordinary user, whose
        // permission checks apply.
        if (unprivileged && testsupport::runningAsRoot()) {
            // The helper is expected to return an empty string; any other text it returns shows in
            // the failure message.
            EXPECT_EQ(testsupport::handToUnprivileged(m_dir.path().toStdString()), "");
            const passwd* pw = ::getpwnam("nobody");
            // setpriv starts the tool with nobody's real and effective user and group ids and no
            // supplementary groups; "--" ends setpriv's own options, so the tool's arguments are
            // not read as setpriv's.
            p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=%1").arg(pw->pw_uid),
                                                           QStringLiteral("--regid=%1").arg(pw->pw_gid),
                                                           QStringLiteral("--clear-groups"), QStringLiteral("--"), m_tool}
                                                   + args);
        } else {
            p.start(m_tool, args);
        }
        // A run that takes longer than 60 seconds fails the test, but whatever the streams hold is
        // still returned.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // SHA-256 of a file's bytes, compared before and after runs to prove the file was not
    // rewritten; a file that cannot be opened fails the test and hashes as empty content.
    QByteArray hash(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // Holds the input, every output and the private copy of the tool; QTemporaryDir removes it
    // with its content when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_input;
    QString m_tool;
};

TEST_F(StripsToolTest, DryRunPrintsTheLayoutAndWritesNothing)
{
    const struct {
        QStringList args;
        QString expected;
    } cases[] = {
        {{"--rows", "2:3", "--cols", "A:H"}, "header A2:H3\nH 2\nP 4\nemployees 4\n"},
        // Without settings: the run's defaults (sys.ini missing).
        // The title row is the header and the merged "工号" below it one employee.
        {{}, "header A1:Z1\nH 1\nP 3\nemployees 1\n"},
        {{"--rows", "2:3", "--cols", "B:H"}, "header B2:H3\nH 2\nP 4\nemployees 4\n"},
    };
    for (const auto& c : cases) {
        // --dry-run follows the input path, so options are also accepted after the positional
        // argument.
        const Result r = run(QStringList{m_input, "--dry-run"} + c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.expected.toStdString()) << c.args.join(' ').toStdString();
    }
    // QDir::Files counts only regular files directly in the folder, so bin and the tool copy are
    // left out; a count of one means only the input is there.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1) << "nothing written";
    // Runs without settings must not create sys.ini with the defaults filled in.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("bin/sys.ini")))) << "the tool only reads sys.ini";
}

TEST_F(StripsToolTest, ReadsTheHeaderSettingsFromSysIniWithTheRunsDefaults)
{
    const struct {
        QByteArray ini;
        const char* expected;
    } cases[] = {
        {"[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=A\r\nEndTitleCol=H\r\n", "header A2:H3\nH 2\nP 4\nemployees 4\n"},
        // A missing EndTitleCol is "Z" for the run; names match without regard to case.
        {"[OPTION]\nstarttitlerow=2\nendtitlerow=3\n", "header A2:Z3\nH 2\nP 4\nemployees 4\n"},
    };
    for (const auto& c : cases) {
        // Each pass truncates and rewrites sys.ini, so no key of the first case leaks into the
        // second; the second case's file stays in place for the check after the loop, where its
        // rows 2 and 3 combine with --cols B:C into B2:C3.
        writeSysIni(c.ini);
        const Result r = run({m_input, "--dry-run"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.expected) << c.ini.constData();
    }
    // Arguments win over the file.
    EXPECT_EQ(run({m_input, "--dry-run", "--cols", "B:C"}).out.toStdString(), "header B2:C3\nH 2\nP 4\nemployees 4\n");

}

TEST_F(StripsToolTest, HeaderSettingsThatCannotMakeRightStripsAreRefusedBeforeAnyWork)
{
    // Taken before any run, so the last check proves that no failed run touched the salary
    // workbook.
    const QByteArray before = hash(m_input);
    const struct {
        QByteArray ini; // sys.ini, or empty
        QStringList args;
        QString locale;
        QString says;
    } cases[] = {
        {"[option]\r\nStartTitleRow=two\r\n", {}, "C.UTF-8", "StartTitleRow \"two\" is not a whole number"},
        {"[option]\r\nStartTitleRow=two\r\n", {}, "zh_CN.UTF-8", "起始标题行“two”不是整数"},
        // An empty EndTitleCol, as the dialog leaves it when it creates the section.
        {"[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=A\r\nEndTitleCol=\r\n", {}, "C.UTF-8",
         "EndTitleCol is empty"},
        {{}, {"--rows", "2:1", "--cols", "A:H"}, "C.UTF-8", "EndTitleRow \"1\" comes before StartTitleRow \"2\""},
        {{}, {"--rows", "0:1", "--cols", "A:H"}, "zh_CN.UTF-8", "起始标题行“0”不是工作表的行"},
        {{}, {"--rows", "2:3", "--cols", "H:A"}, "C.UTF-8", "EndTitleCol \"A\" comes before StartTitleCol \"H\""},
        {{}, {"--rows", "2:3", "--cols", "A1:H3"}, "C.UTF-8", "StartTitleCol \"A1\" is not a column"},
        {{}, {"--rows", "2:3", "--cols", "A:XFE"}, "C.UTF-8", "EndTitleCol \"XFE\" is not a column"},
        // The fixture's merged header cells B2:B3 and H2:H3 reach into row 3 from row 2.
        {{}, {"--rows", "3:3", "--cols", "B:H"}, "C.UTF-8", "the header block B3:H3 cuts through the merged cells B2:B3"},
        {{}, {"--rows", "3:3", "--cols", "B:H"}, "zh_CN.UTF-8", "表头区域 B3:H3 截断了合并单元格 B2:B3"},
    };
    // Removing sys.ini on every pass keeps a previous case's file from leaking into an
    // arguments-only case; removing a file that is not there just returns false.
    for (const auto& c : cases) {
        QFile::remove(m_dir.filePath(QStringLiteral("bin/sys.ini")));
        if (!c.ini.isEmpty())
            writeSysIni(c.ini);
        // Each case runs twice, as a dry run and as a real run, so the settings are checked before
        // the tool writes anything in either mode.
        for (const QStringList& mode : {QStringList{"--dry-run"}, QStringList{}}) {
            const Result r = run(QStringList{m_input} + mode + c.args, c.locale);
            // Exit code 1 marks a settings value the tool cannot use, as opposed to 2 for a
            // malformed command line and 3 for an output it must not write.
            EXPECT_EQ(r.exitCode, 1) << c.says.toStdString();
            // startsWith lets the tool add detail after the expected text, while the program-name
            // prefix must come first.
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("qelvo-strips: ") + c.says)) << r.err.toStdString();
            // Exactly one newline in standard error means the whole message is a single line.
            EXPECT_EQ(r.err.count('\n'), 1) << "one line: " << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        }
    }
    // The listing must equal the input's name alone: neither an output nor a leftover temporary
    // file was made by any of the twenty runs.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QFileInfo(m_input).fileName()}) << "nothing written";
    EXPECT_EQ(hash(m_input), before);
}

TEST_F(StripsToolTest, SysIniProblemsAreSaidNotHidden)
{
    const QString ini = m_dir.filePath(QStringLiteral("bin/sys.ini"));
    const QByteArray settings = "[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=A\r\nEndTitleCol=H\r\n";
    const QString layout = QStringLiteral("header A2:H3\nH 2\nP 4\nemployees 4\n");

    // Notepad's byte-order mark; a UTF-16 file with its mark, as the profile functions read it.
    writeSysIni("\xEF\xBB\xBF" + settings);
    // A UTF-8 file that starts with a byte-order mark gives the same layout as the plain one.
    EXPECT_EQ(run({m_input, "--dry-run"}).out, layout);
    // The explicit length keeps both mark bytes; the loop then appends each ASCII byte followed by
    // a zero byte, which is UTF-16 little-endian, for example '[' 0x5B becomes 5B 00.
    QByteArray wide("\xFF\xFE", 2);
    for (const char c : settings)
        wide.append(c).append('\0');
    writeSysIni(wide);
    EXPECT_EQ(run({m_input, "--dry-run"}).out, layout);

    // There but unreadable: the defaults A1:Z1 would make one garbage strip.
    QFile::setPermissions(ini, QFile::WriteOwner);
    // With only the owner's write bit set, the read fails for nobody; root would read the file
    // despite the permission bits, so the run is unprivileged.
    Result r = run({m_input, "--dry-run"}, QStringLiteral("C.UTF-8"), true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("qelvo-strips: Unable to read %1: permission denied\n").arg(ini));
    EXPECT_TRUE(r.out.isEmpty());
    // The same failure without --dry-run and in Chinese, so a real run also stops before writing
    // and the message is translated.
    r = run({m_input}, QStringLiteral("zh_CN.UTF-8"), true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("qelvo-strips: 无法读取设置文件“%1”：没有权限\n").arg(ini));

    // A folder where the file should be.
    QFile::remove(ini);
    // A folder at sys.ini's path; this run is as the current user, since the failure does not
    // depend on permissions.
    ASSERT_TRUE(QDir().mkdir(ini));
    r = run({m_input, "--dry-run"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("qelvo-strips: Unable to read %1: it is a folder\n").arg(ini));
    // None of the three failed runs wrote an output file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QFileInfo(m_input).fileName()}) << "nothing written";
}

TEST_F(StripsToolTest, NoEmployeesSaysWhichCellEndedTheCount)
{
    // The header is rows 2 to 3, so the first employee row is 4; with the header columns starting
    // at I, the first employee cell is I4, which the fixture leaves empty.
    const Result r = run({m_input, "--rows", "2:3", "--cols", "I:J", "-o", m_dir.filePath(QStringLiteral("out.xlsx"))});
    // No employee is not a failure: the run exits 0 and still writes a workbook, with 0 strips.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("0 strips written to "))) << r.out.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("qelvo-strips: no employee found: the first employee cell I4 is empty\n"));
    // A dry run in Chinese gives the same warning, translated.
    const Result zh = run({m_input, "--rows", "2:3", "--cols", "I:J", "--dry-run"}, QStringLiteral("zh_CN.UTF-8"));
    EXPECT_EQ(zh.err, QStringLiteral("qelvo-strips: 没有找到员工：第一个员工单元格 I4 是空的\n"));
}

TEST_F(StripsToolTest, WritesBesideTheInputAndNeverOverAFile)
{
    const QByteArray before = hash(m_input);
    // The default output lies beside the input: its base name with "-工资条" appended and the .xlsx
    // suffix.
    const QString out = m_dir.filePath(QStringLiteral("十二月 工资-工资条.xlsx"));

    Result r = run({m_input, "--rows", "2:3", "--cols", "A:H"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
    // One strip per employee, the same 4 the dry run counts.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("4 strips written to "))) << r.out.toStdString();
    EXPECT_EQ(r.out.count('\n'), 1) << "one summary line";
    // QProcess gives the tool pipes, not a terminal, so nothing must appear on standard error for
    // a run that succeeded.
    EXPECT_TRUE(r.err.isEmpty()) << "no progress bar on a pipe: " << r.err.toStdString();

    const auto strips = ss::readWorkbook(out.toStdString());
    const ss::Sheet& sheet = strips->sheet(0);
    // Indices are zero-based: each strip takes 4 rows, the two header rows, the employee row and a
    // blank row, so (2, 0) is A3, the first employee's number, and (6, 1) is B7, the second
    // employee's row of strip 2.
    EXPECT_EQ(sheet.text(*sheet.cell(0, 0)), "工号");
    EXPECT_EQ(sheet.cell(2, 0)->number, 1001);
    EXPECT_EQ(sheet.text(*sheet.cell(6, 1)), "李四");
    // A4, the blank row between strips, has no cell at all.
    EXPECT_EQ(sheet.cell(3, 0), nullptr);

    const QByteArray first = hash(out);
    // The same run again finds the default output there: it exits 3, names --force, and the
    // existing file keeps its bytes.
    r = run({m_input, "--rows", "2:3", "--cols", "A:H"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--force"))) << r.err.toStdString();
    EXPECT_EQ(hash(out), first);

    // With --force the regular file at that path is replaced, and the run succeeds.
    r = run({m_input, "--rows", "2:3", "--cols", "A:H", "--force", "-o", out});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(hash(m_input), before) << "the salary workbook is never written";
}

TEST_F(StripsToolTest, FailuresExitNonZeroWithAMessage)
{
    const QByteArray before = hash(m_input);
    const struct {
        QStringList args;
        int exitCode;
        QString says;
    } cases[] = {
        {{}, 2, "no salary workbook"},
        {{m_input, "--rows", "2"}, 2, "FIRST:LAST"},
        {{m_input, "--bogus"}, 2, "unknown option"},
        {{m_input, "-o"}, 2, "needs a value"},
        {{m_input, "-o", m_input}, 2, "salary workbook itself"},
        {{m_input, "--rows", "a:3"}, 1, "StartTitleRow \"a\" is not a whole number"},
        {{m_input, "--cols", "A:"}, 2, "FIRST:LAST"},
        {{QStringLiteral("/nonexistent/工资.xlsx")}, 1, "/nonexistent/工资.xlsx"},
        {{QStringLiteral(QELVO_TEST_DATA)}, 1, QStringLiteral(QELVO_TEST_DATA)},
        {{m_input, "-o", "/nonexistent-dir/x.xlsx", "--rows", "2:3", "--cols", "A:H"}, 3, "/nonexistent-dir/x.xlsx"},
    };
    // contains rather than equality, since the messages carry more than the checked text; the
    // cases show 2 for a malformed command line (including --rows 2 without FIRST:LAST), 1 for an
    // unreadable input or a settings value such as "a:3", and 3 for an output that cannot be
    // written.
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // Not even the case that names the salary workbook as its own output changed it.
    EXPECT_EQ(hash(m_input), before);
}

TEST_F(StripsToolTest, OutputsThatMustNotBeReplacedAreRefusedAndStdoutIsWelcome)
{
    const QByteArray before = hash(m_input);
    const QStringList layout = {"--rows", "2:3", "--cols", "A:H"};
    // A device, a pipe: --force replaces regular files only.
    ASSERT_EQ(::mkfifo(m_dir.filePath(QStringLiteral("fifo")).toLocal8Bit().constData(), 0600), 0);
    // Both targets exist and are not regular files, so even --force refuses them with exit 3.
    for (const QString& target : {QStringLiteral("/dev/null"), m_dir.filePath(QStringLiteral("fifo"))}) {
        const Result r = run(QStringList{m_input, "--force", "-o", target} + layout);
        EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(target + QStringLiteral(" is not a regular file"))) << r.err.toStdString();
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    // /dev/null was not replaced by a regular file.
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is still the device";

    // A link to the salary workbook is the salary workbook, --force or not.
    const QString link = m_dir.filePath(QStringLiteral("link.xlsx"));
    ASSERT_TRUE(QFile::link(m_input, link));
    // The link resolves to the salary workbook, so this is refused with exit 2 like "-o" naming
    // the input itself, even with --force.
    Result r = run(QStringList{m_input, "--force", "-o", link} + layout, QStringLiteral("zh_CN.UTF-8"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("输出会替换工资表本身"))) << r.err.toStdString();

    // "-o -": the workbook on standard output, the summary on standard error.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    // run() is not used here because it decodes standard output as UTF-8 text, which would damage
    // the binary workbook bytes.
    p.start(m_tool, QStringList{m_input, "-o", "-"} + layout);
    ASSERT_TRUE(p.waitForFinished(60000));
    // GoogleTest evaluates the streamed message only on failure, so on success standard error is
    // still unread for the next check.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The summary goes to standard error, leaving standard output for the workbook bytes alone.
    EXPECT_TRUE(p.readAllStandardError().startsWith("4 strips written to standard output"));
    const QString piped = m_dir.filePath(QStringLiteral("piped.xlsx"));
    {
        QFile f(piped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The captured bytes are saved to a file because readWorkbook takes a path.
        f.write(p.readAllStandardOutput());
    }
    const auto strips = ss::readWorkbook(piped.toStdString());
    EXPECT_EQ(strips->sheet(0).cell(2, 0)->number, 1001);
    // Removed so the listing below shows only the entries the test made itself.
    QFile::remove(piped);
    // QDir::System is needed for the FIFO to be listed; link.xlsx shows as a file, and no
    // temporary file may remain.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::System),
              (QStringList{"fifo", "link.xlsx", QFileInfo(m_input).fileName()}))
        << "no temporary file left";
    EXPECT_EQ(hash(m_input), before);
}

TEST_F(StripsToolTest, ASignalWhileWritingLeavesNoTemporaryFile)
{
    // A payroll large enough that writing its strips takes a while.
    const QString big = m_dir.filePath(QStringLiteral("big.xlsx"));
    {
        // A header row of 8 text cells over 60000 employee rows, each with a name in column A and
        // numbers in B to H.
        ss::Workbook book;
        ss::Sheet& sheet = book.addSheet("工资表");
        for (ss::ColIndex c = 0; c < 8; ++c)
            sheet.setText(0, c, "项目" + std::to_string(c));
        for (ss::RowIndex r = 1; r <= 60000; ++r) {
            sheet.setText(r, 0, "员工" + std::to_string(r));
            for (ss::ColIndex c = 1; c < 8; ++c)
                sheet.setNumber(r, c, double(r) * c + 0.25);
        }
        ss::writeXlsx(book, big.toStdString(), ss::Compression::Fast);
    }
    const QString out = m_dir.filePath(QStringLiteral("out.xlsx"));
    // Each signal gets its own run against the same output path; the check at the end of each pass
    // leaves the folder clean for the next.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        QProcess p;
        // The header is row 1 and columns A to H, matching the generated sheet.
        p.start(m_tool, {big, "--rows", "1:1", "--cols", "A:H", "-o", out});
        ASSERT_TRUE(p.waitForStarted());
        // The writer is at work once its own temporary file shows in the private folder.
        const QDeadlineTimer deadline(60000);
        bool writing = false;
        while (!writing && !deadline.hasExpired() && p.state() == QProcess::Running) {
            // The writer's temporary file sits in a folder next to the output whose name starts
            // with "out.xlsx."; once a file with that prefix appears inside, writing has begun.
            for (const QString& folder : QDir(m_dir.path()).entryList({"out.xlsx.*"}, QDir::Dirs | QDir::NoDotAndDotDot))
                writing = writing || !QDir(m_dir.filePath(folder)).entryList({"out.xlsx.*"}, QDir::Files).isEmpty();
            if (!writing)
                p.waitForFinished(2);
        }
        // A tool that finished before the write was seen, or a 60 second deadline, fails the test
        // before the signal is sent.
        ASSERT_TRUE(writing) << "the write was not seen";
        ::kill(pid_t(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(60000));
        // QProcess reports CrashExit when the child ends from a signal, so the tool did not turn
        // the signal into a normal exit.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "ended by the signal " << sig;
        // AllEntries and System list folders and special files too: neither out.xlsx nor the
        // private folder nor a temporary file remains.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  (QStringList{"big.xlsx", "bin", QFileInfo(m_input).fileName()}))
            << "signal " << sig;
    }
}

TEST_F(StripsToolTest, FormulasWithoutSavedResultsAreComputedOrStopTheRun)
{
    // openpyxl writes formulas without results; the strips carry their values.
    const QString input = m_dir.filePath(QStringLiteral("公式.xlsx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QELVO_TEST_DATA "/formulas/input.xlsx"), input));
    const QString out = m_dir.filePath(QStringLiteral("out.xlsx"));
    // One header row and columns A to L, all of whose formulas the engine can compute.
    Result r = run({input, "--rows", "1:1", "--cols", "A:L", "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto strips = ss::readWorkbook(out.toStdString());
    const ss::Sheet& s = strips->sheet(0);
    // Strip 1 (rows 4 to 6): the header, 李四's row, a blank row.
    ASSERT_NE(s.cell(4, 6), nullptr);
    EXPECT_EQ(s.cell(4, 6)->number, 4947) << "net pay from a formula over a formula";
    EXPECT_EQ(s.text(*s.cell(4, 7)), "低");
    EXPECT_EQ(s.cell(4, 8)->number, 200.5) << "from the other sheet";

    // A column whose formula cannot be computed stops the run, naming the cell and the formula.
    QFile::remove(out);
    // Widening the columns to M takes in a VLOOKUP formula, which stops the run with exit 1.
    r = run({input, "--rows", "1:1", "--cols", "A:M", "-o", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cell 工资!M2 holds the formula =VLOOKUP(A2,'补贴'!A2:B4,2,0)")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("VLOOKUP is not supported"))) << r.err.toStdString();
    // The output was removed before this run, so its absence shows that a stopped run leaves no
    // output behind.
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(StripsToolTest, HelpDocumentsEveryOption)
{
    const Result r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // The help text on standard output must mention each option, the settings file and the exit
    // status.
    for (const char* option : {"--output", "--rows", "--cols", "--dry-run", "--force", "--quiet", "sys.ini", "Exit status"})
        EXPECT_TRUE(r.out.contains(QLatin1String(option))) << option;
}

} // namespace
