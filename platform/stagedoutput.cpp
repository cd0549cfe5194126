// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/stagedoutput.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// --- the folders to remove when a signal ends the process ----------------------------------
// Written by the owning thread, read by the handler: a path is complete before its slot is
// marked used, and the handler only reads.

constexpr int kSlots = 32;
struct Slot {
    std::atomic<bool> used{false};
    char path[PATH_MAX] = {};
};
Slot g_slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
struct sigaction g_previous[std::size(kSignals)];

// Removes a staging folder and the files in it with async-signal-safe calls only.
void removeFolder(const char* folder) noexcept
{
    for (int pass = 0; pass < 3; ++pass) {
        const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        alignas(dirent64) char buffer[4096];
        for (;;) {
            const ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t off = 0; off < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + off);
                const char* name = entry->d_name;
                if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
                    ::unlinkat(fd, name, 0);
                off += entry->d_reclen;
            }
        }
        ::close(fd);
        if (::rmdir(folder) == 0 || errno != ENOTEMPTY)
            return;
    }
}

void onSignal(int sig)
{
    const int saved = errno;
    for (Slot& slot : g_slots) {
        if (slot.used.load(std::memory_order_acquire))
            removeFolder(slot.path);
    }
    errno = saved;
    // Then the signal takes the course it had: the previous handler, or the default action,
    // which ends the process.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] != sig)
            continue;
        const struct sigaction& previous = g_previous[i];
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(sig);
            return;
        }
        ::sigaction(sig, &previous, nullptr);
        ::raise(sig);
        return;
    }
}

void installHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            struct sigaction current {};
            ::sigaction(kSignals[i], nullptr, &current);
            // A signal the process ignores (nohup's SIGHUP) stays ignored; a handler of
            // someone else's with SA_SIGINFO is left alone.
            if (current.sa_handler == SIG_IGN || (current.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction ours {};
            ours.sa_handler = onSignal;
            sigemptyset(&ours.sa_mask);
            ours.sa_flags = SA_NODEFER | SA_RESETHAND;
            g_previous[i] = current;
            ::sigaction(kSignals[i], &ours, nullptr);
        }
    });
}

int claimSlot(const std::string& folder)
{
    if (folder.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = g_slots[i];
        if (slot.used.load(std::memory_order_relaxed))
            continue;
        std::memcpy(slot.path, folder.c_str(), folder.size() + 1);
        slot.used.store(true, std::memory_order_release);
        return i;
    }
    return -1; // more outputs at once than slots: that one is removed on a normal way out only
}

// --- the destination -------------------------------------------------------------------------

bool sameFile(const struct stat& a, const std::string& other)
{
    struct stat b {};
    return !other.empty() && ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryDirectory()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp == '/' ? tmp : "/tmp";
}

} // namespace

void checkOutput(const std::string& destination, bool replace, const std::vector<ProtectedFile>& protect)
{
    if (destination.empty())
        throw OutputError(OutputError::Kind::CannotWrite, destination, ENOENT);
    struct stat st {};
    if (::stat(destination.c_str(), &st) != 0)
        return; // not there (or not reachable: making the folder beside it says why)
    for (const ProtectedFile& p : protect) {
        if (sameFile(st, p.path))
            throw OutputError(p.role, destination);
    }
    if (!replace)
        throw OutputError(OutputError::Kind::Exists, destination);
    if (!S_ISREG(st.st_mode))
        throw OutputError(OutputError::Kind::NotRegularFile, destination);
}

StagedOutput::StagedOutput(std::string destination, bool replace, std::vector<ProtectedFile> protect)
    : m_destination(std::move(destination))
    , m_replace(replace)
    , m_protect(std::move(protect))
{
    std::string pattern;
    if (m_destination.empty()) {
        pattern = temporaryDirectory() + "/qelvo-output.XXXXXX";
    } else {
        checkOutput(m_destination, m_replace, m_protect);
        pattern = m_destination + ".XXXXXX";
    }
    installHandlers();
    if (!::mkdtemp(pattern.data())) {
        const int err = errno;
        throw OutputError(OutputError::Kind::CannotWrite, m_destination.empty() ? pattern : m_destination, err);
    }
    m_folder = pattern;
    m_slot = claimSlot(m_folder);
    m_file = m_folder + "/" + (m_destination.empty() ? std::string("output") : nameOf(m_destination));
}

StagedOutput::~StagedOutput()
{
    removeFolder(m_folder.c_str());
    if (m_slot >= 0)
        g_slots[m_slot].used.store(false, std::memory_order_release);
}

void StagedOutput::install()
{
    const std::string& from = m_file;
    const std::string& to = m_destination;
    if (m_replace) {
        // Checked again: the destination may have changed while the file was written.
        checkOutput(to, true, m_protect);
        if (::rename(from.c_str(), to.c_str()) != 0)
            throw OutputError(OutputError::Kind::CannotWrite, to, errno);
        return;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
        // A file system without the no-replace rename: a hard link is just as exclusive.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return;
        }
        err = errno;
    }
    if (err == EEXIST)
        throw OutputError(OutputError::Kind::Exists, to);
    throw OutputError(OutputError::Kind::CannotWrite, to, err);
}

} // namespace platform
