// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <cstdint>
#include <vector>

namespace platform {

// What a watch reports.
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_FILE_NAME = 0x01;
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_DIR_NAME = 0x02;
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x04;
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_SIZE = 0x08;
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10;

// Directory change notifications over one inotify instance (the system allows few instances
// per user, so a watcher uses one for all its watches). `fd()` becomes readable when something
// changed in a watched folder; `read()` takes the changes and tells which watches saw one the
// filter asks for, and which ended because their folder was deleted, moved away or unmounted
// (such a watch is over and should be removed).
//
// A subtree watch covers at most `kMaxSubtreeDirectories` folders on the same volume (inotify
// watches folders one by one; a watch on "/" cannot cover every folder of a system), taken
// breadth first, and adds the folders that appear later. Links are not followed.
// Thread: used by one thread at a time. Cost: a subtree watch reads each folder it covers once.
class DirectoryWatchGroup {
public:
    static constexpr int kMaxSubtreeDirectories = 2048;

    DirectoryWatchGroup();
    ~DirectoryWatchGroup();
    DirectoryWatchGroup(const DirectoryWatchGroup&) = delete;
    DirectoryWatchGroup& operator=(const DirectoryWatchGroup&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    // A new watch's id (0 or more), or -1 with the errno value in `error`.
    int add(const QByteArray& path, bool subtree, std::uint32_t filter, int* error);
    void remove(int id);
    void removeAll();
    int count() const { return int(m_watches.size()); }

    struct Report {
        int id = -1;
        bool changed = false;
        bool gone = false;
    };
    std::vector<Report> read();

private:
    struct Watch {
        QByteArray path;
        bool subtree = false;
        std::uint32_t filter = 0;
        int rootWd = -1;
        QList<int> wds;
    };
    std::uint32_t maskOf(const Watch& w) const;
    bool addDir(int id, Watch& w, const QByteArray& dir);
    void addTree(int id, Watch& w, const QByteArray& root, dev_t device);

    int m_fd = -1;
    int m_nextId = 0;
    QHash<int, Watch> m_watches;
    QMultiHash<int, int> m_wdOwners; // watch descriptor -> watch ids
    QHash<int, QByteArray> m_wdPath;
};

} // namespace platform
