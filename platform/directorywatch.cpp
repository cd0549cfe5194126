// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/directorywatch.h"

#include "platform/shellnamespace.h"

#include <QQueue>

#include <cerrno>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

DirectoryWatch::DirectoryWatch(int fd, QByteArray path, bool subtree, std::uint32_t filter)
    : m_fd(fd), m_path(std::move(path)), m_subtree(subtree), m_filter(filter)
{
}

DirectoryWatch::~DirectoryWatch() { ::close(m_fd); }

std::uint32_t DirectoryWatch::inotifyMask() const
{
    std::uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR;
    if (m_filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME))
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (m_filter & FILE_NOTIFY_CHANGE_ATTRIBUTES)
        mask |= IN_ATTRIB;
    if (m_filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE))
        mask |= IN_MODIFY | IN_CLOSE_WRITE;
    if (m_subtree)
        mask |= IN_CREATE | IN_MOVED_TO; // to follow new folders
    return mask;
}

std::unique_ptr<DirectoryWatch> DirectoryWatch::open(const QByteArray& path, bool subtree, std::uint32_t filter,
                                                     int* error)
{
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return nullptr;
    }
    std::unique_ptr<DirectoryWatch> w(new DirectoryWatch(fd, path, subtree, filter));
    w->m_rootWd = inotify_add_watch(fd, path.constData(), w->inotifyMask());
    if (w->m_rootWd < 0) {
        if (error)
            *error = errno;
        return nullptr;
    }
    w->m_dirs.insert(w->m_rootWd, path);
    if (subtree) {
        struct stat st;
        if (stat(path.constData(), &st) == 0)
            w->addTree(path, st.st_dev);
    }
    return w;
}

void DirectoryWatch::addTree(const QByteArray& root, dev_t device)
{
    QQueue<QByteArray> queue;
    queue.enqueue(root);
    while (!queue.isEmpty() && m_dirs.size() < kMaxSubtreeDirectories) {
        const QByteArray dir = queue.dequeue();
        DIR* d = opendir(dir.constData());
        if (!d)
            continue;
        while (const dirent* e = readdir(d)) {
            const char* n = e->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN)
                continue;
            const QByteArray sub = joinNativePath(dir, QByteArray(n));
            struct stat st;
            if (lstat(sub.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != device)
                continue;
            if (m_dirs.size() >= kMaxSubtreeDirectories)
                break;
            const int wd = inotify_add_watch(m_fd, sub.constData(), inotifyMask());
            if (wd >= 0 && !m_dirs.contains(wd)) {
                m_dirs.insert(wd, sub);
                queue.enqueue(sub);
            }
        }
        closedir(d);
    }
}

DirectoryWatch::Rearm DirectoryWatch::rearm()
{
    bool changed = false, gone = false;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            p += sizeof(inotify_event) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                changed = true;
                continue;
            }
            if (e->wd == m_rootWd && (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED))) {
                gone = true;
                continue;
            }
            if (e->mask & IN_IGNORED) {
                m_dirs.remove(e->wd);
                continue;
            }
            const bool isDir = e->mask & IN_ISDIR;
            if (e->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
                if ((isDir && (m_filter & FILE_NOTIFY_CHANGE_DIR_NAME)) ||
                    (!isDir && (m_filter & FILE_NOTIFY_CHANGE_FILE_NAME)))
                    changed = true;
                if (m_subtree && isDir && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len) {
                    const QByteArray sub = joinNativePath(m_dirs.value(e->wd), QByteArray(e->name));
                    struct stat st;
                    if (lstat(sub.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
                        m_dirs.size() < kMaxSubtreeDirectories) {
                        const int wd = inotify_add_watch(m_fd, sub.constData(), inotifyMask());
                        if (wd >= 0) {
                            m_dirs.insert(wd, sub);
                            addTree(sub, st.st_dev);
                        }
                    }
                }
            }
            if ((e->mask & IN_ATTRIB) && (m_filter & FILE_NOTIFY_CHANGE_ATTRIBUTES))
                changed = true;
            if ((e->mask & (IN_MODIFY | IN_CLOSE_WRITE)) &&
                (m_filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)))
                changed = true;
        }
    }
    if (gone)
        return Rearm::Gone;
    return changed ? Rearm::Changed : Rearm::Nothing;
}

} // namespace platform
