// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <memory>

namespace platform {

// What a watch reports.
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_FILE_NAME = 0x01;
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_DIR_NAME = 0x02;
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x04;
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_SIZE = 0x08;
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10;

// One directory change notification over inotify: a file descriptor that becomes readable when
// something changed in the directory (or, with `subtree`, below it), and `rearm` to take the
// changes and wait for the next ones.
//
// A subtree watch covers at most `kMaxSubtreeDirectories` folders on the same volume (inotify
// watches folders one by one; a watch on "/" cannot cover every folder of a system), taken
// breadth first, and adds the folders that appear later. Links are not followed.
// Thread: made on one thread and then used by one thread at a time. Closing is the destructor.
class DirectoryWatch {
public:
    static constexpr int kMaxSubtreeDirectories = 2048;

    // A watch, or null with the errno value in `error`.
    static std::unique_ptr<DirectoryWatch> open(const QByteArray& path, bool subtree, std::uint32_t filter, int* error);
    ~DirectoryWatch();
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    int fd() const { return m_fd; }
    QByteArray path() const { return m_path; }

    enum class Rearm {
        Changed, // a change the filter asks for happened
        Nothing, // only changes the filter does not ask for
        Gone,    // the folder was deleted, moved away or unmounted: the watch is over
    };
    Rearm rearm();

private:
    DirectoryWatch(int fd, QByteArray path, bool subtree, std::uint32_t filter);
    void addTree(const QByteArray& root, dev_t device);
    std::uint32_t inotifyMask() const;

    int m_fd;
    QByteArray m_path;
    bool m_subtree;
    std::uint32_t m_filter;
    int m_rootWd = -1;
    QHash<int, QByteArray> m_dirs; // watch descriptor -> folder
};

} // namespace platform
