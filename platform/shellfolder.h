// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/itemidlist.h"
#include "platform/shellresult.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class QMenu;
class QMimeData;
class QWidget;

namespace platform {

// The folder interface of the shell layer: what the browsing controls ask of one folder of the
// desktop namespace. Folders are shared (std::shared_ptr) and live while anyone holds them; a
// folder holds no file descriptor, so a shown folder never keeps a volume busy.
// Thread: the user-interface thread. Cost: enumeration reads the directory once; attributes
// that need more than the directory entry (read-only, capabilities) cost one stat per item.

// Enumeration flags.
inline constexpr std::uint32_t SHCONTF_FOLDERS = 0x20;
inline constexpr std::uint32_t SHCONTF_NONFOLDERS = 0x40;
inline constexpr std::uint32_t SHCONTF_INCLUDEHIDDEN = 0x80;

// Attribute bits.
inline constexpr std::uint32_t SFGAO_CANCOPY = 0x00000001;
inline constexpr std::uint32_t SFGAO_CANMOVE = 0x00000002;
inline constexpr std::uint32_t SFGAO_CANLINK = 0x00000004;
inline constexpr std::uint32_t SFGAO_CANRENAME = 0x00000010;
inline constexpr std::uint32_t SFGAO_CANDELETE = 0x00000020;
inline constexpr std::uint32_t SFGAO_HASPROPSHEET = 0x00000040;
inline constexpr std::uint32_t SFGAO_DROPTARGET = 0x00000100;
inline constexpr std::uint32_t SFGAO_LINK = 0x00010000;
inline constexpr std::uint32_t SFGAO_SHARE = 0x00020000;
inline constexpr std::uint32_t SFGAO_READONLY = 0x00040000;
inline constexpr std::uint32_t SFGAO_HIDDEN = 0x00080000;
inline constexpr std::uint32_t SFGAO_STREAM = 0x00400000;
inline constexpr std::uint32_t SFGAO_VALIDATE = 0x01000000;
inline constexpr std::uint32_t SFGAO_REMOVABLE = 0x02000000;
inline constexpr std::uint32_t SFGAO_FILESYSANCESTOR = 0x10000000;
inline constexpr std::uint32_t SFGAO_FOLDER = 0x20000000;
inline constexpr std::uint32_t SFGAO_FILESYSTEM = 0x40000000;
inline constexpr std::uint32_t SFGAO_HASSUBFOLDER = 0x80000000;

// Display-name kinds.
inline constexpr std::uint32_t SHGDN_NORMAL = 0x0000;
inline constexpr std::uint32_t SHGDN_INFOLDER = 0x0001;
inline constexpr std::uint32_t SHGDN_FOREDITING = 0x1000;
inline constexpr std::uint32_t SHGDN_FORADDRESSBAR = 0x4000;
inline constexpr std::uint32_t SHGDN_FORPARSING = 0x8000;

// Context-menu flags and command-string kinds.
inline constexpr std::uint32_t CMF_NORMAL = 0x00;
inline constexpr std::uint32_t CMF_DEFAULTONLY = 0x01;
inline constexpr std::uint32_t CMF_EXPLORE = 0x04;
inline constexpr std::uint32_t CMF_CANRENAME = 0x10;
inline constexpr std::uint32_t GCS_VERBA = 0x0;
inline constexpr std::uint32_t GCS_HELPTEXTA = 0x1;

// Drop effects and the key state of a drag.
inline constexpr std::uint32_t DROPEFFECT_NONE = 0;
inline constexpr std::uint32_t DROPEFFECT_COPY = 1;
inline constexpr std::uint32_t DROPEFFECT_MOVE = 2;
inline constexpr std::uint32_t DROPEFFECT_LINK = 4;
inline constexpr std::uint32_t MK_SHIFT = 0x04;
inline constexpr std::uint32_t MK_CONTROL = 0x08;

// Column state of the details.
inline constexpr std::uint32_t SHCOLSTATE_ONBYDEFAULT = 0x10;

// A returned name: wide text, an offset into the item's own bytes (8-bit text), or an 8-bit
// buffer of 260 bytes. A caller may preset `type` to Ansi to ask for the buffer form.
struct StrRet {
    enum class Type { Wide, Offset, Ansi };
    Type type = Type::Wide;
    QString wide;
    std::uint32_t offset = 0;
    char cStr[260] = {};
};

// Fills the 8-bit buffer form with UTF-8 text, cut at a whole character.
void setStrRetAnsi(StrRet& ret, const QString& text);

// One column of the details, or one item's text in it.
struct ShellDetail {
    enum Align { Left = 0, Right = 1, Center = 2 };
    int fmt = Left;
    int cxChar = 0; // width in average characters
    StrRet str;
};

// The items of a folder, one at a time. next() gives kSOk and an item (a relative id list of
// one level), kSFalse at the end, or the failure of the directory read.
class ShellEnum {
public:
    virtual ~ShellEnum() = default;
    virtual HResult next(IdListPtr& item) = 0;
};

// Invocation of a context-menu command: by offset, or by verb when `verb` is not empty.
struct InvokeCommandInfo {
    int offset = 0;
    QByteArray verb;
    int showCmd = 1; // SW_SHOWNORMAL
    QWidget* owner = nullptr;
};

// The menu of some items of a folder.
class ShellContextMenu {
public:
    virtual ~ShellContextMenu() = default;
    // Adds the commands to `menu` with ids idFirst + offset (each action's data() holds its id);
    // returns the success code whose value is the largest offset used plus one.
    virtual HResult queryContextMenu(QMenu& menu, int idFirst, int idLast, std::uint32_t flags) = 0;
    // The verb (GCS_VERBA) or help text (GCS_HELPTEXTA) of a command offset.
    virtual HResult getCommandString(int offset, std::uint32_t kind, QString& text) = 0;
    virtual HResult invokeCommand(const InvokeCommandInfo& info) = 0;
};

// Where a drag over a folder or item ends.
class ShellDropTarget {
public:
    virtual ~ShellDropTarget() = default;
    // `effect` holds the allowed effects on entry and the chosen one on return.
    virtual HResult dragEnter(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect) = 0;
    virtual HResult dragOver(std::uint32_t keyState, std::uint32_t& effect) = 0;
    virtual HResult dragLeave() = 0;
    virtual HResult drop(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect) = 0;
};

// Report columns of a folder, the older form: a column request for a null item gives the
// column's caption, width and alignment; past the last column it fails.
class ShellDetails {
public:
    virtual ~ShellDetails() = default;
    virtual HResult getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail) = 0;
};

class ShellFolder;
using ShellFolderPtr = std::shared_ptr<ShellFolder>;
using ItemSpan = std::span<const ItemIdList* const>;

// The second-generation folder interface: details with a default column state.
class ShellFolder2 {
public:
    virtual ~ShellFolder2() = default;
    virtual HResult getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail) = 0;
    virtual HResult getDefaultColumnState(int column, std::uint32_t& state) = 0;
};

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
