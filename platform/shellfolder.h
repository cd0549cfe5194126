// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/itemidlist.h"
#include "platform/shellcontextmenu.h"
#include "platform/shelldetails.h"
#include "platform/shelldroptarget.h"
#include "platform/shellenum.h"
#include "platform/shellfolder2.h"
#include "platform/shellresult.h"
#include "platform/shelltypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class QWidget;

namespace platform {

// The folder interface of the shell layer: what the browsing controls ask of one folder of the
// desktop namespace. Folders are shared (std::shared_ptr) and live while anyone holds them; a
// folder holds no file descriptor, so a shown folder never keeps a volume busy.
// Thread: the user-interface thread. Cost: each implementation tells its own.

class ShellFolder;
using ShellFolderPtr = std::shared_ptr<ShellFolder>;
using ItemSpan = std::span<const ItemIdList* const>;

class ShellFolder {
public:
    virtual ~ShellFolder() = default;

    // This folder's absolute id list (owned by the folder).
    virtual const ItemIdList* idList() const = 0;
    // Relative id list of a name inside this folder ("a/b" gives two levels); a missing
    // path gives the errno failure of the system.
    virtual HResult parseDisplayName(const QString& name, IdListPtr& result) = 0;
    // Enumerator of the items, with the SHCONTF flags. Fails when the folder cannot be read.
    virtual HResult enumObjects(std::uint32_t flags, std::unique_ptr<ShellEnum>& result) = 0;
    // The folder of a relative id list (one or more levels).
    virtual HResult bindToObject(const ItemIdList* item, ShellFolderPtr& result) = 0;
    // Order of two relative id lists for a column (low 16 bits of `param`): 0 name, 1 size,
    // 2 type, 3 modified; folders before files. The order is in the result's low word
    // (compareResultValue).
    virtual HResult compareIds(int param, const ItemIdList* a, const ItemIdList* b) = 0;
    // Attribute bits of the items, limited to the bits in `mask` on entry; the bits all items
    // share on return. No items and SFGAO_VALIDATE: re-read the folder's cached state.
    virtual HResult attributesOf(ItemSpan items, std::uint32_t& mask) = 0;
    virtual HResult displayNameOf(const ItemIdList* item, std::uint32_t flags, StrRet& name) = 0;
    // Renames an item; on success `result` (when given) gets the new relative id list.
    virtual HResult setNameOf(QWidget* owner, const ItemIdList* item, const QString& name,
                              std::uint32_t flags, IdListPtr* result) = 0;
    // Context menu and drop target of items of this folder.
    virtual HResult contextMenuOf(QWidget* owner, ItemSpan items, std::shared_ptr<ShellContextMenu>& result) = 0;
    virtual HResult dropTargetOf(QWidget* owner, ItemSpan items, std::shared_ptr<ShellDropTarget>& result) = 0;
    // Objects of the folder itself: its drop target, or an older details interface.
    virtual HResult createDropTarget(QWidget* owner, std::shared_ptr<ShellDropTarget>& result) = 0;
    virtual HResult createDetails(std::shared_ptr<ShellDetails>& result);
    // The second-generation interface, when the folder has one (owned by the folder).
    virtual ShellFolder2* folder2() { return nullptr; }

    // Path of an item (the raw bytes; empty when it has none) and of the folder itself.
    virtual QByteArray nativePathOf(const ItemIdList* item) const = 0;
    virtual QByteArray nativePath() const = 0;
};

} // namespace platform
