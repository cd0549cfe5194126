// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/directorywatch.h"

#include "platform/shellnamespace.h"

#include <QQueue>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// One non-blocking, close-on-exec inotify descriptor serves every watch. If it cannot be made,
// m_fd stays negative and add fails with EMFILE.
DirectoryWatchGroup::DirectoryWatchGroup() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DirectoryWatchGroup::~DirectoryWatchGroup()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::uint32_t DirectoryWatchGroup::maskOf(const Watch& w) const
{
    // The base bits report the folder itself going away and refuse anything that is not a
    // directory. IN_MASK_ADD merges with any mask already set on the same inode instead of
    // replacing it, because several watches can share one kernel watch.
    std::uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR | IN_MASK_ADD;
    if (w.filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME))
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (w.filter & FILE_NOTIFY_CHANGE_ATTRIBUTES)
        mask |= IN_ATTRIB;
    if (w.filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE))
        mask |= IN_MODIFY | IN_CLOSE_WRITE;
    if (w.subtree)
        mask |= IN_CREATE | IN_MOVED_TO; // to follow new folders
    return mask;
}

// Adds one subfolder to watch id. inotify gives back the same descriptor for a folder already
// watched, so each watch records it once, while m_wdOwners may list it under several ids.
bool DirectoryWatchGroup::addDir(int id, Watch& w, const QByteArray& dir)
{
    const int wd = inotify_add_watch(m_fd, dir.constData(), maskOf(w));
    if (wd < 0)
        return false;
    if (!w.wds.contains(wd)) {
        w.wds << wd;
        m_wdOwners.insert(wd, id);
        m_wdPath.insert(wd, dir);
    }
    return true;
}

// Breadth-first walk below root that adds a watch for each subfolder and stops once the watch
// holds kMaxSubtreeDirectories descriptors. lstat skips symbolic links and anything on a device
// other than device. A folder that cannot be opened is skipped.
void DirectoryWatchGroup::addTree(int id, Watch& w, const QByteArray& root, dev_t device)
{
    QQueue<QByteArray> queue;
    queue.enqueue(root);
    while (!queue.isEmpty() && w.wds.size() < kMaxSubtreeDirectories) {
        const QByteArray dir = queue.dequeue();
        DIR* d = opendir(dir.constData());
        if (!d)
            continue;
        while (const dirent* e = readdir(d)) {
            const char* n = e->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            // DT_UNKNOWN entries are kept because some file systems report no type; lstat below
            // decides.
            if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN)
                continue;
            if (w.wds.size() >= kMaxSubtreeDirectories)
                break;
            const QByteArray sub = joinNativePath(dir, QByteArray(n));
            struct stat st;
            if (lstat(sub.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != device)
                continue;
            // Only folders that got a watch are walked further.
            if (addDir(id, w, sub))
                queue.enqueue(sub);
        }
        closedir(d);
    }
}

// Returns a new id from an increasing counter. If the root cannot be watched, it returns -1 and
// puts errno (or EMFILE when there is no descriptor) in *error. Subfolders that fail are left out
// of the tree without an error.
int DirectoryWatchGroup::add(const QByteArray& path, bool subtree, std::uint32_t filter, int* error)
{
    if (m_fd < 0) {
        if (error)
            *error = EMFILE;
        return -1;
    }
    const int id = m_nextId++;
    Watch w;
    w.path = path;
    w.subtree = subtree;
    w.filter = filter;
    const int wd = inotify_add_watch(m_fd, path.constData(), maskOf(w));
    if (wd < 0) {
        if (error)
            *error = errno;
        return -1;
    }
    w.rootWd = wd;
    w.wds << wd;
    m_wdOwners.insert(wd, id);
    m_wdPath.insert(wd, path);
    if (subtree) {
        struct stat st;
        if (stat(path.constData(), &st) == 0)
            addTree(id, w, path, st.st_dev);
    }
    m_watches.insert(id, std::move(w));
    return id;
}

// A kernel watch is removed only when no other id still owns its descriptor. Unknown ids are
// ignored.
void DirectoryWatchGroup::remove(int id)
{
    const auto it = m_watches.find(id);
    if (it == m_watches.end())
        return;
    for (int wd : std::as_const(it->wds)) {
        m_wdOwners.remove(wd, id);
        if (!m_wdOwners.contains(wd)) {
            inotify_rm_watch(m_fd, wd);
            m_wdPath.remove(wd);
        }
    }
    m_watches.erase(it);
}

void DirectoryWatchGroup::removeAll()
{
    const QList<int> ids = m_watches.keys();
    for (int id : ids)
        remove(id);
}

// Drains the non-blocking descriptor until read returns nothing, and folds every event into one
// report per watch id. Only watches marked changed or gone are returned, in no set order.
std::vector<DirectoryWatchGroup::Report> DirectoryWatchGroup::read()
{
    QHash<int, Report> reports;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            // Each record is the fixed header plus len bytes of name, so the next record starts
            // right after the name.
            p += sizeof(inotify_event) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                // Events were lost: every watch may have seen a change.
                for (auto it = m_watches.cbegin(); it != m_watches.cend(); ++it) {
                    reports[it.key()].id = it.key();
                    reports[it.key()].changed = true;
                }
                continue;
            }
            // Taken as a copy because the loop below removes entries from m_wdOwners.
            const QList<int> owners = m_wdOwners.values(e->wd);
            for (int id : owners) {
                auto wit = m_watches.find(id);
                if (wit == m_watches.end())
                    continue;
                Watch& w = *wit;
                Report& r = reports[id];
                r.id = id;
                if (e->mask & IN_IGNORED) {
                    // The kernel dropped this folder's watch (deleted or unmounted).
                    w.wds.removeAll(e->wd);
                    m_wdOwners.remove(e->wd, id);
                    // Losing the root marks the whole watch gone; losing a subfolder only drops
                    // that descriptor.
                    if (e->wd == w.rootWd)
                        r.gone = true;
                    continue;
                }
                if (e->wd == w.rootWd && (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))) {
                    r.gone = true;
                    continue;
                }
                const bool isDir = e->mask & IN_ISDIR;
                if (e->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
                    if ((isDir && (w.filter & FILE_NOTIFY_CHANGE_DIR_NAME)) ||
                        (!isDir && (w.filter & FILE_NOTIFY_CHANGE_FILE_NAME)))
                        r.changed = true;
                    // A subfolder that is created or moved into a subtree watch is watched along
                    // with everything beneath it, within the same directory limit.
                    if (w.subtree && isDir && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len) {
                        const QByteArray sub = joinNativePath(m_wdPath.value(e->wd), QByteArray(e->name));
                        struct stat st;
                        if (lstat(sub.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
                            w.wds.size() < kMaxSubtreeDirectories && addDir(id, w, sub))
                            addTree(id, w, sub, st.st_dev);
                    }
                }
                if ((e->mask & IN_ATTRIB) && (w.filter & FILE_NOTIFY_CHANGE_ATTRIBUTES))
                    r.changed = true;
                if ((e->mask & (IN_MODIFY | IN_CLOSE_WRITE)) &&
                    (w.filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)))
                    r.changed = true;
            }
            // The path is forgotten only once no watch still owns the dropped descriptor.
            if ((e->mask & IN_IGNORED) && !m_wdOwners.contains(e->wd))
                m_wdPath.remove(e->wd);
        }
    }
    std::vector<Report> out;
    for (const Report& r : std::as_const(reports))
        if (r.changed || r.gone)
            out.push_back(r);
    return out;
}

} // namespace platform
