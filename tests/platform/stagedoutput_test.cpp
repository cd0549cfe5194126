// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/stagedoutput.h"
#include "tests/support/unprivileged.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

namespace {

using platform::OutputError;
using platform::StagedOutput;

// Reads the whole file as bytes; a file that can't be opened gives an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the bytes to path, truncating it. The unnamed stream is flushed and closed at the end of
// the statement.
void spit(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class StagedOutputTest : public ::testing::Test {
protected:
    // A path in the test's temporary folder, as a UTF-8 std::string.
    std::string path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)).toStdString(); }
    // What the folder holds, sorted: a staging folder left behind shows here.
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    }
    // The kind of OutputError `f` throws, or nothing.
    template <typename F>
    std::optional<OutputError::Kind> failure(F&& f)
    {
        try {
            f();
        } catch (const OutputError& e) {
            return e.kind();
        }
        return std::nullopt;
    }
    QTemporaryDir m_dir;
};

TEST_F(StagedOutputTest, InstallsWholeAndNeverOverAFileThatAppearedMeanwhile)
{
    const std::string out = path("工资条.xlsx");
    {
        StagedOutput staged(out, false);
        // rfind with position 0 is a prefix test, so the staging path must start with the
        // destination followed by ".".
        EXPECT_EQ(staged.path().rfind(out + ".", 0), 0u) << "a private folder beside the destination";
        spit(staged.path(), "ours");
        // The bytes exist only at the staging path until install is called.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out))) << "nothing at the destination before the install";
        // Another run creates the destination between the check and the install.
        spit(out, "theirs");
        // The destination appeared after construction, and install refuses it with Exists instead
        // of writing over it.
        EXPECT_EQ(failure([&] { staged.install(); }), OutputError::Kind::Exists);
    }
    // The other run's file is untouched.
    EXPECT_EQ(slurp(out), "theirs");
    // The failed staging has been removed when staged was destroyed at the end of its block.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("工资条.xlsx")}) << "no temporary file left";

    // Asked to replace, it does, and nothing else is left.
    {
        // With replace set, install puts the staged bytes over the existing file.
        StagedOutput staged(out, true);
        spit(staged.path(), "ours");
        staged.install();
    }
    EXPECT_EQ(slurp(out), "ours");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("工资条.xlsx")});

    // Without replace, an existing file is refused before any work.
    EXPECT_EQ(failure([&] { StagedOutput(out, false); }), OutputError::Kind::Exists);
}

TEST_F(StagedOutputTest, RefusesWhatMustNotBeReplaced)
{
    const std::string salary = path("工资.xlsx");
    spit(salary, "salary");
    ASSERT_EQ(::symlink(salary.c_str(), path("link.xlsx").c_str()), 0);
    ASSERT_EQ(::link(salary.c_str(), path("hard.xlsx").c_str()), 0);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0700), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = path("sock");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // The protected list names the salary file and the kind to report when a destination turns out
    // to be it.
    const std::vector<platform::ProtectedFile> protect = {{salary, OutputError::Kind::SalaryWorkbook}};
    const struct {
        std::string destination;
        std::optional<OutputError::Kind> kind; // with replace
    } cases[] = {
        {salary, OutputError::Kind::SalaryWorkbook},
        {path("link.xlsx"), OutputError::Kind::SalaryWorkbook},
        {path("hard.xlsx"), OutputError::Kind::SalaryWorkbook},
        {"/dev/null", OutputError::Kind::NotRegularFile},
        {path("fifo"), OutputError::Kind::NotRegularFile},
        {socketPath, OutputError::Kind::NotRegularFile},
        {path("folder"), OutputError::Kind::NotRegularFile},
        {path("new.xlsx"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure([&] { StagedOutput(c.destination, true, protect); }), c.kind) << c.destination;
    ::close(sock);
    EXPECT_EQ(slurp(salary), "salary");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("new.xlsx"))));

    // A folder that may not be written: the reason is said (as nobody when running as root).
    ASSERT_EQ(::mkdir(path("locked").c_str(), 0500), 0);
    ASSERT_EQ(testsupport::handToUnprivileged(m_dir.path().toStdString()), "");
    EXPECT_EQ(testsupport::runUnprivileged([&]() -> std::string {
                  try {
                      StagedOutput staged(path("locked/out.xlsx"), false);
                  } catch (const OutputError& e) {
                      // The expected message is the destination path followed by the reason in
                      // words.
                      const std::string expected = path("locked/out.xlsx") + ": cannot be written (permission denied)";
                      return e.what() == expected ? std::string() : "said: " + std::string(e.what());
                  }
                  return "a locked folder took the file";
              }),
              "");
}

TEST_F(StagedOutputTest, ASignalDuringTheWriteLeavesNoTemporaryFile)
{
    // Each signal runs in a forked child, so the signal ends only the child and the parent checks
    // what was left behind.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string out = path("out.xlsx");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child stages a file, writes half its content, and adds a sibling named like a
            // writer's own temporary file.
            StagedOutput staged(out, false);
            spit(staged.path(), "half");
            spit(staged.path() + ".XXXXXX", "the writer's own temporary file");
            ::raise(sig);
            ::_exit(0); // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The child must have ended by that same signal.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "the signal took its course: " << sig;
        // Nothing remains in the folder afterwards, neither the staged file nor the extra one.
        EXPECT_TRUE(entries().isEmpty()) << sig << ": " << entries().join(' ').toStdString();
    }
}

} // namespace
