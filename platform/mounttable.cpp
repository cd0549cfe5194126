// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/mounttable.h"

#include <QDateTime>

// GIO names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#include <gio/gunixmounts.h>
#pragma pop_macro("signals")

#include <algorithm>

namespace platform {

namespace {

// `data` is the MountTable registered in startMonitoring(). The singleton lives for the whole
// program, so the pointer stays valid.
void onMountsChanged(GUnixMountMonitor*, gpointer data)
{
    static_cast<MountTable*>(data)->refresh();
}

// A match must end at a path boundary. With dir "/mnt/a", "/mnt/a" and "/mnt/a/x" match but
// "/mnt/ab" does not, and dir "/" matches every absolute path.
bool startsWithDir(const QByteArray& path, const QByteArray& dir)
{
    if (dir == "/")
        return path.startsWith('/');
    return path == dir || (path.startsWith(dir) && path.at(dir.size()) == '/');
}

} // namespace

MountTable& MountTable::instance()
{
    static MountTable table;
    return table;
}

MountTable::MountTable() = default;

bool MountTable::isNetworkFsType(const QByteArray& t)
{
    static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs",
                                         "9p", "davfs", "fuse.sshfs", "sshfs", "fuse.davfs2", "fuse.rclone", "fuse.s3fs"};
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* k) { return t == k; });
}

std::vector<MountInfo> MountTable::readSystem() const
{
    std::vector<MountInfo> result;
    // The root entry is always added first, even if the system table lists no "/", in which case
    // only its path and name are set.
    MountInfo root;
    root.mountPath = "/";
    root.name = QStringLiteral("File System");

    GList* list = g_unix_mounts_get(nullptr);
    for (GList* l = list; l; l = l->next) {
        auto* entry = static_cast<GUnixMountEntry*>(l->data);
        const QByteArray path = g_unix_mount_get_mount_path(entry);
        if (path == "/") {
            root.devicePath = g_unix_mount_get_device_path(entry);
            root.fsType = g_unix_mount_get_fs_type(entry);
            root.readOnly = g_unix_mount_is_readonly(entry);
            continue;
        }
        const QByteArray fsType = g_unix_mount_get_fs_type(entry);
        const bool network = isNetworkFsType(fsType);
        // Network mounts are kept even when GIO would hide them, unless GIO marks them as
        // system-internal.
        if (!network && !g_unix_mount_guess_should_display(entry))
            continue;
        if (network && g_unix_mount_is_system_internal(entry))
            continue;
        MountInfo m;
        m.mountPath = path;
        m.devicePath = g_unix_mount_get_device_path(entry);
        m.fsType = fsType;
        char* name = g_unix_mount_guess_name(entry);
        m.name = QString::fromUtf8(name);
        g_free(name);
        m.readOnly = g_unix_mount_is_readonly(entry);
        m.removable = g_unix_mount_guess_can_eject(entry);
        m.network = network;
        // A path mounted twice (stacked mounts) shows once, as the top one.
        result.erase(std::remove_if(result.begin(), result.end(), [&](const MountInfo& o) { return o.mountPath == path; }),
                     result.end());
        result.push_back(std::move(m));
    }
    g_list_free_full(list, reinterpret_cast<GDestroyNotify>(g_unix_mount_free));
    // The list is sorted bytewise by mount path, and the root is inserted afterwards so it stays
    // first.
    std::sort(result.begin(), result.end(), [](const MountInfo& a, const MountInfo& b) { return a.mountPath < b.mountPath; });
    result.insert(result.begin(), root);
    return result;
}

void MountTable::setSource(Source source)
{
    m_source = std::move(source);
    m_readAtMs = -1;
}

void MountTable::refresh()
{
    // A source installed by setSource() replaces the system table.
    std::vector<MountInfo> fresh = m_source ? m_source() : readSystem();
    m_readAtMs = QDateTime::currentMSecsSinceEpoch();
    std::vector<MountInfo> added, removed;
    // Entries are compared with MountInfo's operator==, so an entry whose fields changed is
    // reported both as removed and as added.
    for (const MountInfo& m : fresh)
        if (std::find(m_mounts.begin(), m_mounts.end(), m) == m_mounts.end())
            added.push_back(m);
    for (const MountInfo& m : m_mounts)
        if (std::find(fresh.begin(), fresh.end(), m) == fresh.end())
            removed.push_back(m);
    // No signal is sent while the held table is empty, as on the first read, so listeners see only
    // changes after that.
    const bool first = m_mounts.empty();
    m_mounts = std::move(fresh);
    if (!first && (!added.empty() || !removed.empty()))
        emit changed(added, removed);
}

const std::vector<MountInfo>& MountTable::mounts()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The table is re-read at most once a second. setSource() sets m_readAtMs to -1 so that the
    // next call reads at once.
    if (m_readAtMs < 0 || now - m_readAtMs > 1000)
        refresh();
    return m_mounts;
}

MountInfo MountTable::volumeOf(const QByteArray& path)
{
    const auto& all = mounts();
    const MountInfo* best = nullptr;
    // The longest matching mount path wins. For "/home/u/f", with "/" and "/home" both present,
    // the result is "/home".
    for (const MountInfo& m : all)
        if (startsWithDir(path, m.mountPath) && (!best || m.mountPath.size() > best->mountPath.size()))
            best = &m;
    if (best)
        return *best;
    // A table without the root (only a test's can be so): the root stands for it.
    MountInfo root;
    root.mountPath = "/";
    return root;
}

void MountTable::startMonitoring()
{
    // A second call does nothing, so the callback is connected only once.
    if (m_monitor)
        return;
    // Filling the table first means the first change signal reports a difference against real data
    // and is not swallowed as a first read.
    mounts();
    GUnixMountMonitor* monitor = g_unix_mount_monitor_get();
    g_signal_connect(monitor, "mounts-changed", G_CALLBACK(onMountsChanged), this);
    m_monitor = monitor;
}

} // namespace platform
