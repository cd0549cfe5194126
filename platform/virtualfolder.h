// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/shellfolder.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

class FileSystemFolder;

// One item of a folder that is not a directory: an entry of the desktop, a volume, a recent
// document.
struct VirtualChild {
    ItemKind kind = ItemKind::DesktopEntry;
    QByteArray name;        // the item's bytes in its id list
    QString display;        // what the user reads
    QString parsingName;    // full parsing name (a path or a virtual folder's address)
    QString iconName;
    std::uint32_t attributes = 0;
    QByteArray path;        // empty when it has none
    int rank = 1 << 20;     // fixed entries keep their order
    qint64 totalBytes = -1; // volumes
    qint64 freeBytes = -1;
};

// Folders whose items are a computed list (the desktop's own entries, Computer, Network,
// Recent). The list is read when the folder is made and again at every enumeration and
// re-validation, so a folder object is a snapshot between those.
class VirtualFolder : public ShellFolder, public ShellFolder2 {
public:
    explicit VirtualFolder(IdListPtr absolute);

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
    QByteArray nativePath() const override { return {}; }

    HResult getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail) override;
    HResult getDefaultColumnState(int column, std::uint32_t& state) override;

    // The computed items (read again on every call).
    virtual std::vector<VirtualChild> readChildren() = 0;

protected:
    const VirtualChild* find(const ItemIdList* item) const;
    void reload();
    // Items of the file-system kinds that live in this folder, answered by that folder.
    virtual FileSystemFolder* fileSystemPart() { return nullptr; }
    virtual bool volumeColumns() const { return false; }

    IdListPtr m_idList;
    std::vector<VirtualChild> m_children;
    bool m_loaded = false;
};

} // namespace platform
