// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIR/commandline.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ReadsFileHelpVersionAndRefusesTheRest)
{
    // The working directory holds non-ASCII characters, so relative paths are joined and
    // normalised without losing them.
    const QString cwd = QStringLiteral("/home/clerk/工资");
    // Qt's own options such as -platform and --style=Fusion stay out of the way of the file
    // argument. An empty file string is expected for Help, Version and Error.
    const struct {
        QStringList args;
        Action action;
        QString file;
    } cases[] = {
        {{}, Action::Run, {}},
        {{QStringLiteral("/srv/十二月 工资.xlsx")}, Action::Run, QStringLiteral("/srv/十二月 工资.xlsx")},
        {{QStringLiteral("十二月.ods")}, Action::Run, QStringLiteral("/home/clerk/工资/十二月.ods")},
        {{QStringLiteral("../a/./b.xls")}, Action::Run, QStringLiteral("/home/clerk/a/b.xls")},
        {{QStringLiteral("file:///srv/%E5%B7%A5%E8%B5%84.xlsx")}, Action::Run, QStringLiteral("/srv/工资.xlsx")},
        {{QStringLiteral("--"), QStringLiteral("-pay.xlsx")}, Action::Run, QStringLiteral("/home/clerk/工资/-pay.xlsx")},
        // Qt's own options are the application's business.
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("a.xlsx")}, Action::Run,
         QStringLiteral("/home/clerk/工资/a.xlsx")},
        {{QStringLiteral("--style=Fusion"), QStringLiteral("a.xlsx")}, Action::Run, QStringLiteral("/home/clerk/工资/a.xlsx")},
        {{QStringLiteral("--help")}, Action::Help, {}},
        {{QStringLiteral("-h")}, Action::Help, {}},
        {{QStringLiteral("--version")}, Action::Version, {}},
        {{QStringLiteral("-v")}, Action::Version, {}},
        // Help wins over an error before it.
        {{QStringLiteral("--bogus"), QStringLiteral("--help")}, Action::Help, {}},
        {{QStringLiteral("--bogus")}, Action::Error, {}},
        {{QStringLiteral("a.xlsx"), QStringLiteral("b.xlsx")}, Action::Error, {}},
    };
    for (const auto& c : cases) {
        // parse() is a pure function of the arguments and cwd, so each row runs on its own without
        // touching the process.
        const CommandLine line = CommandLine::parse(c.args, cwd);
        // The joined arguments label every failure, so a broken row can be spotted in the output.
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(line.action, c.action) << what;
        // Comparing as std::string makes gtest print both paths readably when they differ.
        EXPECT_EQ(line.file.toStdString(), c.file.toStdString()) << what;
        // The exit code follows from the action alone: 2 for Error, 0 for Run, Help and Version.
        EXPECT_EQ(line.exitCode(), c.action == Action::Error ? 2 : 0) << what;
        if (c.action == Action::Error) {
            // Error text starts with the program name, the same prefix that the process test below
            // expects on stderr.
            EXPECT_TRUE(line.text.startsWith(QStringLiteral("qelvo: "))) << what;
        }
    }
}

// The real program on a terminal without any display: it answers and opens nothing.
TEST(QelvoProgram, AnswersHelpAndVersionWithoutADisplay)
{
    // A copy of the real environment with every display variable removed. The program must answer
    // help, version and bad options before it needs any graphical platform.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Without this, an inherited QT_QPA_PLATFORM such as offscreen would let the program start a
    // GUI and hide a dependency on a display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const struct {
        const char* arg;
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {"--help", 0, "Usage: qelvo [FILE]", ""},
        {"-h", 0, "Usage: qelvo [FILE]", ""},
        {"--version", 0, "qelvo 1.1\n", ""},
        {"--no-such-option", 2, "", "qelvo: unknown option --no-such-option"},
    };
    for (const auto& c : cases) {
        QProcess qelvo;
        qelvo.setProcessEnvironment(env);
        // QELVO_PROGRAM is a compile-time string literal naming the built program; each case
        // passes exactly one argument.
        qelvo.start(QStringLiteral(QELVO_PROGRAM), {QString::fromLatin1(c.arg)});
        // A 30 second bound: a program that waits for a display fails here and stops the loop
        // instead of hanging the suite.
        ASSERT_TRUE(qelvo.waitForFinished(30000)) << c.arg;
        EXPECT_EQ(qelvo.exitStatus(), QProcess::NormalExit) << c.arg;
        EXPECT_EQ(qelvo.exitCode(), c.exitCode) << c.arg;
        const QByteArray out = qelvo.readAllStandardOutput();
        const QByteArray err = qelvo.readAllStandardError();
        // Only a prefix is fixed, so the rest of the help text may change. The version line is
        // checked up to and including its newline.
        EXPECT_TRUE(out.startsWith(c.out)) << c.arg << ": " << out.toStdString();
        EXPECT_TRUE(err.startsWith(c.err)) << c.arg << ": " << err.toStdString();
        // startsWith("") is always true, so an empty expected output is checked separately: stdout
        // must then be entirely empty.
        if (!*c.out) {
            EXPECT_TRUE(out.isEmpty()) << c.arg;
        }
    }
}

} // namespace
