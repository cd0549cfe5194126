// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace platform {

// One mounted volume as the desktop shows it.
struct MountInfo {
    QByteArray mountPath;  // the mount point (raw bytes)
    QByteArray devicePath;
    QByteArray fsType;
    QString name;          // the name file managers give it
    bool readOnly = false;
    bool removable = false; // the user can eject it
    bool network = false;   // a network file system
    bool operator==(const MountInfo& o) const { return mountPath == o.mountPath && devicePath == o.devicePath && fsType == o.fsType; }
};

// The mount table, cut down to what a user sees: the root and the volumes file managers list
// (GIO's rules: no /proc, /sys, snap loops or bind mounts of system paths). Read from the
// system through GIO, which takes one consistent snapshot even while the table changes.
//
// One process-wide object, used on the user-interface thread. `mounts()` re-reads the table
// when a change was reported, when a re-read was asked for, or when the last read is older than
// a second (so a program without a running event loop never sees a stale table for long); a
// read costs one parse of the kernel's table. After `startMonitoring()` (needs the event loop
// of the user-interface thread), every change of the table emits `changed` with the volumes
// that came and went.
class MountTable : public QObject {
    Q_OBJECT
public:
    static MountTable& instance();

    // The visible volumes, the root first.
    const std::vector<MountInfo>& mounts();
    // The deepest visible volume holding a path (the root when no other does).
    MountInfo volumeOf(const QByteArray& path);
    // Reads the table now; emits `changed` when it differs from the last read.
    void refresh();
    void startMonitoring();

    // Tests replace the system's table by their own; an empty function restores it.
    using Source = std::function<std::vector<MountInfo>()>;
    void setSource(Source source);

    // Whether a file-system type is a network one.
    static bool isNetworkFsType(const QByteArray& fsType);

signals:
    void changed(const std::vector<MountInfo>& added, const std::vector<MountInfo>& removed);

private:
    MountTable();
    std::vector<MountInfo> readSystem() const;

    Source m_source;
    std::vector<MountInfo> m_mounts;
    qint64 m_readAtMs = -1;
    void* m_monitor = nullptr; // GUnixMountMonitor
};

} // namespace platform
