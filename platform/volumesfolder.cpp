// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/volumesfolder.h"

#include "platform/mounttable.h"

#include <QFile>

#include <sys/statvfs.h>

namespace platform {

namespace {

// Decodes raw mount-path bytes with the file-name encoding QFile uses, for the text fields only;
// the child's path keeps the raw bytes.
QString decodePath(const QByteArray& p) { return QFile::decodeName(p); }

// Fills sizes from statvfs on the mount path; if statvfs fails, both fields keep whatever the
// child already held. Total is f_blocks × f_frsize, free is f_bavail × f_frsize, so 1000 blocks of
// 4096 bytes give 4,096,000 bytes.
void fillVolumeSizes(VirtualChild& c)
{
    struct statvfs vfs;
    if (statvfs(c.path.constData(), &vfs) == 0) {
        c.totalBytes = qint64(vfs.f_blocks) * qint64(vfs.f_frsize);
        c.freeBytes = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    }
}

} // namespace

VolumesFolder::VolumesFolder(IdListPtr absolute, bool networkOnly)
    : VirtualFolder(std::move(absolute)), m_networkOnly(networkOnly)
{
}

// Builds one child per mount in the shared mount table, in table order; with m_networkOnly set,
// only network mounts are kept.
std::vector<VirtualChild> VolumesFolder::readChildren()
{
    std::vector<VirtualChild> out;
    for (const MountInfo& m : MountTable::instance().mounts()) {
        if (m_networkOnly && !m.network)
            continue;
        VirtualChild c;
        c.kind = ItemKind::Mount;
        c.name = m.mountPath;
        // A mount without a name shows its decoded mount path instead.
        c.display = m.name.isEmpty() ? decodePath(m.mountPath) : m.name;
        c.parsingName = decodePath(m.mountPath);
        c.path = m.mountPath;
        // Network takes precedence over removable, so a removable network mount gets the
        // remote-folder icon.
        c.iconName = m.network ? QStringLiteral("folder-remote")
                     : m.removable ? QStringLiteral("drive-removable-media")
                                   : QStringLiteral("drive-harddisk");
        c.attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER |
                       SFGAO_HASPROPSHEET | SFGAO_CANLINK | SFGAO_CANCOPY;
        if (m.removable)
            c.attributes |= SFGAO_REMOVABLE;
        if (m.network)
            c.attributes |= SFGAO_SHARE;
        // Read-only mounts never get SFGAO_DROPTARGET; every writable one does.
        if (m.readOnly)
            c.attributes |= SFGAO_READONLY;
        else
            c.attributes |= SFGAO_DROPTARGET;
        // Only the mount at "/" gets rank 0; every other mount gets 1.
        c.rank = m.mountPath == "/" ? 0 : 1;
        // Sizes ask the volume itself: a dead network volume would block, so not for those.
        if (!m.network)
            fillVolumeSizes(c);
        out.push_back(std::move(c));
    }
    return out;
}

// A validate request with no items re-reads the mount table before the base class answers, so a
// later readChildren sees current mounts.
HResult VolumesFolder::attributesOf(ItemSpan items, std::uint32_t& mask)
{
    if (items.empty() && (mask & SFGAO_VALIDATE))
        MountTable::instance().refresh();
    return VirtualFolder::attributesOf(items, mask);
}

} // namespace platform
