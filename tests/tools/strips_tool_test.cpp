// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/dump.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class StripsToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_input = m_dir.filePath(QStringLiteral("十二月 工资.xlsx"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QELVO_TEST_DATA "/payroll/input.xlsx"), m_input));
        // A copy of the tool in a folder of the test's own, so that its sys.ini (kept beside
        // the executable) is the test's too.
        QDir(m_dir.path()).mkdir(QStringLiteral("bin"));
        m_tool = m_dir.filePath(QStringLiteral("bin/qelvo-strips"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QELVO_STRIPS_TOOL), m_tool));
    }

    void writeSysIni(const QByteArray& bytes)
    {
        QFile ini(m_dir.filePath(QStringLiteral("bin/sys.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(bytes);
    }

    Result run(const QStringList& args)
    {
        QProcess p;
        p.start(m_tool, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    QByteArray hash(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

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
        {{"--rows", "3:3", "--cols", "B:H"}, "header B3:H3\nH 1\nP 3\nemployees 4\n"},
    };
    for (const auto& c : cases) {
        const Result r = run(QStringList{m_input, "--dry-run"} + c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.expected.toStdString()) << c.args.join(' ').toStdString();
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1) << "nothing written";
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
        {"[OPTION]\nstarttitlerow=3\nendtitlerow=3\n", "header A3:Z3\nH 1\nP 3\nemployees 4\n"},
        // An empty EndTitleCol stays empty: the count works, only the widths would fail.
        {"[option]\r\nStartTitleRow=2\r\nEndTitleRow=3\r\nStartTitleCol=A\r\nEndTitleCol=\r\n", "header A2:3\nH 2\nP 4\nemployees 4\n"},
    };
    for (const auto& c : cases) {
        writeSysIni(c.ini);
        const Result r = run({m_input, "--dry-run"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.expected) << c.ini.constData();
    }
    // Arguments win over the file.
    EXPECT_EQ(run({m_input, "--dry-run", "--cols", "B:C"}).out.toStdString(), "header B2:C3\nH 2\nP 4\nemployees 4\n");

    writeSysIni("[option]\r\nStartTitleRow=two\r\n");
    const Result bad = run({m_input, "--dry-run"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("起始标题行“two”不是整数"))) << bad.err.toStdString();
}

TEST_F(StripsToolTest, WritesBesideTheInputAndNeverOverAFile)
{
    const QByteArray before = hash(m_input);
    const QString out = m_dir.filePath(QStringLiteral("十二月 工资-工资条.xlsx"));

    Result r = run({m_input, "--rows", "2:3", "--cols", "A:H"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("4 strips written to "))) << r.out.toStdString();
    EXPECT_EQ(r.out.count('\n'), 1) << "one summary line";
    EXPECT_TRUE(r.err.isEmpty()) << "no progress bar on a pipe: " << r.err.toStdString();

    const auto strips = ss::readWorkbook(out.toStdString());
    const ss::Sheet& sheet = strips->sheet(0);
    EXPECT_EQ(sheet.text(*sheet.cell(0, 0)), "工号");
    EXPECT_EQ(sheet.cell(2, 0)->number, 1001);
    EXPECT_EQ(sheet.text(*sheet.cell(6, 1)), "李四");
    EXPECT_EQ(sheet.cell(3, 0), nullptr);

    const QByteArray first = hash(out);
    r = run({m_input, "--rows", "2:3", "--cols", "A:H"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--force"))) << r.err.toStdString();
    EXPECT_EQ(hash(out), first);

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
        {{m_input, "--rows", "a:3"}, 1, "起始标题行“a”不是整数"},
        {{m_input, "--cols", "A:"}, 2, "FIRST:LAST"},
        {{QStringLiteral("/nonexistent/工资.xlsx")}, 1, "/nonexistent/工资.xlsx"},
        {{QStringLiteral(QELVO_TEST_DATA)}, 1, QStringLiteral(QELVO_TEST_DATA)},
        {{m_input, "-o", "/nonexistent-dir/x.xlsx", "--rows", "2:3", "--cols", "A:H"}, 3, "/nonexistent-dir/x.xlsx"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    EXPECT_EQ(hash(m_input), before);
}

TEST_F(StripsToolTest, HelpDocumentsEveryOption)
{
    const Result r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--output", "--rows", "--cols", "--dry-run", "--force", "--quiet", "sys.ini", "Exit status"})
        EXPECT_TRUE(r.out.contains(QLatin1String(option))) << option;
}

} // namespace
