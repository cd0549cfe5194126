// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/shellfolder.h"

#include <QByteArray>

#include <QHash>

#include <sys/types.h>

namespace platform {

// What one stat of an entry told (of the link's target for a link).
struct FileEntryInfo {
    bool ok = false;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    qint64 size = 0;
    qint64 mtimeMs = 0;
};
using FileEntryInfoCache = QHash<QByteArray, FileEntryInfo>;

// A directory of the file system as a shell folder. Items are directory entries (kinds FsFolder
// and FsFile); a symbolic link is an item of the kind of its target with SFGAO_LINK, a dangling
// link or a link loop is a file. Hidden items are dot-files.
//
// Cost: enumeration is one readdir pass (a stat, relative to the open directory, only for
// links and entries of unknown type). The attributes a listing asks first (folder, link,
// hidden, file system) come from the id list alone; rights (read-only, can copy, can rename)
// cost one stat per item and call; sizes and times (sorting by them, details) one stat per item
// on first use, kept until the next enumeration. Holds no file descriptor between calls, so a
// shown folder never keeps its volume busy.
class FileSystemFolder : public ShellFolder, public ShellFolder2 {
public:
    // `absolute` is this folder's id list; `path` its directory. A folder with `pathHidden`
    // (the Trash) reports no path of its own, though its items have theirs.
    FileSystemFolder(IdListPtr absolute, QByteArray path, bool pathHidden = false);

    const ItemIdList* idList() const override { return m_idList.get(); }
    HResult parseDisplayName(const QString& name, IdListPtr& result) override;
    HResult enumObjects(std::uint32_t flags, std::unique_ptr<ShellEnum>& result) override;
    HResult bindToObject(const ItemIdList* item, ShellFolderPtr& result) override;
    HResult compareIds(int param, const ItemIdList* a, const ItemIdList* b) override;
    HResult attributesOf(ItemSpan items, std::uint32_t& mask) override;
    HResult displayNameOf(const ItemIdList* item, std::uint32_t flags, StrRet& name) override;
    HResult setNameOf(QWidget* owner, const ItemIdList* item, const QString& name, std::uint32_t flags,
                      IdListPtr* result) override;
    HResult contextMenuOf(QWidget* owner, ItemSpan items, std::shared_ptr<ShellContextMenu>& result) override;
    HResult dropTargetOf(QWidget* owner, ItemSpan items, std::shared_ptr<ShellDropTarget>& result) override;
    HResult createDropTarget(QWidget* owner, std::shared_ptr<ShellDropTarget>& result) override;
    ShellFolder2* folder2() override { return this; }
    QByteArray nativePathOf(const ItemIdList* item) const override;
    QByteArray nativePath() const override { return m_pathHidden ? QByteArray() : m_path; }

    HResult getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail) override;
    HResult getDefaultColumnState(int column, std::uint32_t& state) override;

    // Kind byte of one directory entry (follows links for the kind, with the link bit).
    // `dtype` is the entry's d_type, DT_UNKNOWN (0) when not known.
    static ItemKind kindOfEntry(const QByteArray& dir, const QByteArray& name, unsigned char dtype, bool* isLink);
    static ItemKind kindOfEntryAt(int dirFd, const char* name, unsigned char dtype);

private:
    const FileEntryInfo& infoOf(const QByteArray& name);
    bool parentWritable();
    int compareItems(int column, const ItemView& a, const ItemView& b);

    IdListPtr m_idList;
    QByteArray m_path;
    bool m_pathHidden;
    std::shared_ptr<FileEntryInfoCache> m_info;
    int m_writable = -1;
};

// Order of two names as a file manager in the user's locale shows them: locale collation,
// numbers in numeric order, case only as a last resort, then the raw bytes. Without a locale
// (C) names collate as in English.
int compareNamesForDisplay(const QByteArray& a, const QByteArray& b);

// Read and write rights of the effective user on a file of this mode and owner.
bool modeAllows(mode_t mode, uid_t uid, gid_t gid, int want /* 4 read, 2 write */);

} // namespace platform
