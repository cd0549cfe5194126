// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

// Permission checks that hold for root too. Root reads and writes any file, and CI runs the suite
// as root, so a check of "read-only" or "unreadable" runs in a child process that has dropped to
// the unprivileged user `nobody` when the test runs as root (as an ordinary user, the child keeps
// the test's user). The files the child needs are handed to that user first.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// Gives `path` (and everything below it) to `nobody` when running as root, so the unprivileged
// child can reach it; a no-op otherwise. Returns an error text, empty on success.
inline std::string handToUnprivileged(const std::filesystem::path& path)
{
    if (!runningAsRoot())
        return {};
    const passwd* pw = ::getpwnam("nobody");
    if (!pw)
        return "no user \"nobody\" on this machine";
    auto own = [&](const std::filesystem::path& p) -> std::string {
        if (::lchown(p.c_str(), pw->pw_uid, pw->pw_gid) != 0)
            return p.string() + ": " + std::strerror(errno);
        return {};
    };
    if (std::string e = own(path); !e.empty())
        return e;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            if (std::string e = own(entry.path()); !e.empty())
                return e;
        }
    }
    return {};
}

// Runs `check` in a child process, as `nobody` when running as root. `check` returns an empty
// text when it holds, else what went wrong; the result is that text, or why the child failed.
inline std::string runUnprivileged(const std::function<std::string()>& check)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::string("pipe: ") + std::strerror(errno);
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::string("fork: ") + std::strerror(errno);
    if (pid == 0) {
        ::close(fds[0]);
        std::string result;
        if (runningAsRoot()) {
            const passwd* pw = ::getpwnam("nobody");
            if (!pw || ::setgroups(0, nullptr) != 0 || ::setgid(pw->pw_gid) != 0 || ::setuid(pw->pw_uid) != 0)
                result = "could not drop to the user nobody";
        }
        if (result.empty()) {
            try {
                result = check();
            } catch (const std::exception& e) {
                result = std::string("unexpected exception: ") + e.what();
            }
        }
        const char* p = result.data();
        std::size_t left = result.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= std::size_t(n);
        }
        ::_exit(0); // no test framework clean-up in the child
    }
    ::close(fds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the unprivileged check did not finish normally";
    return result;
}

} // namespace testsupport
