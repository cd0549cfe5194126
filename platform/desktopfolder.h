// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/filesystemfolder.h"
#include "platform/virtualfolder.h"

#include <memory>

namespace platform {

// The desktop: Home, Documents, Recent, Computer, Network, Trash, then the XDG Desktop folder.
class DesktopFolder : public VirtualFolder {
public:
    // Builds the Desktop directory's folder only when the desktop location exists as a directory.
    DesktopFolder();
    std::vector<VirtualChild> readChildren() override;
    HResult parseDisplayName(const QString& name, IdListPtr& result) override;
    HResult enumObjects(std::uint32_t flags, std::unique_ptr<ShellEnum>& result) override;
    HResult compareIds(int param, const ItemIdList* a, const ItemIdList* b) override;
    // For a mix of file-system items and desktop entries, reports only the bits every item has.
    HResult attributesOf(ItemSpan items, std::uint32_t& mask) override;
    HResult displayNameOf(const ItemIdList* item, std::uint32_t flags, StrRet& name) override;
    HResult setNameOf(QWidget* owner, const ItemIdList* item, const QString& name, std::uint32_t flags,
                      IdListPtr* result) override;
    HResult contextMenuOf(QWidget* owner, ItemSpan items, std::shared_ptr<ShellContextMenu>& result) override;
    HResult dropTargetOf(QWidget* owner, ItemSpan items, std::shared_ptr<ShellDropTarget>& result) override;
    HResult createDropTarget(QWidget* owner, std::shared_ptr<ShellDropTarget>& result) override;
    QByteArray nativePathOf(const ItemIdList* item) const override;
    QByteArray nativePath() const override;
    // Maps file-system items onto the desktop's Name, Type and Location columns.
    HResult getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail) override;

protected:
    // The Desktop directory's folder, or null when it does not exist.
    FileSystemFolder* fileSystemPart() override;

private:
    // Null when the desktop location was not a directory at construction. Without it, every
    // routing method falls back to VirtualFolder.
    std::unique_ptr<FileSystemFolder> m_desktopDir;
};

} // namespace platform
