// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/itemidlist.h"
#include "platform/shellfolder.h"

#include <QString>

#include <climits>
#include <cstdint>

// The id-list helpers of the shell controls: copying, joining, comparing and naming item-id
// lists, binding them to folders, special folders and icons. Every helper that returns an id
// list returns an owned one (IdListPtr), null on failure; helpers that give a result code give
// the layer's code unchanged. Null and empty lists both name the desktop.
// Thread: the user-interface thread. Cost: the byte helpers are linear in the list's size; the
// others ask the desktop namespace (a few system calls).
namespace shell {

using platform::HResult;
using platform::IdListPtr;
using platform::ItemIdList;
using platform::ShellFolderPtr;
using PItemIDList = ItemIdList*;

// Sum of the item counts plus 2 for the terminator; 0 for null.
int IdListSize(const ItemIdList* list);
// The items of the source and a terminator (an empty list for null or empty).
IdListPtr CopyIdList(const ItemIdList* list);
// The items of the parent, then of the child.
IdListPtr ConcatIdLists(const ItemIdList* parent, const ItemIdList* child);
// The result CompareIdLists gives when the desktop folder cannot be had.
inline constexpr int kIdListsNotComparable = INT_MAX;
// 0 when both are null-or-empty; -1 when one is and the other not; else the desktop folder's
// order (column 0) as a signed 16-bit value.
int CompareIdLists(const ItemIdList* a, const ItemIdList* b);
// Frees a list taken out of an IdListPtr (release()); null is ignored.
void FreeIdList(ItemIdList* list);
// The folder of an absolute list (the desktop for null or empty); null on failure.
ShellFolderPtr BindToFolder(const ItemIdList* absolute, HResult* result = nullptr);
// The absolute list of a path or parsing name; null on failure with the code in `result`.
IdListPtr ParseToIdList(const QString& path, HResult* result = nullptr);
// The file-system path of an absolute list; empty when it has none. A name that is not valid
// UTF-8 shows replacement characters here: NativePathName keeps the real bytes.
QString PathName(const ItemIdList* absolute);
QByteArray NativePathName(const ItemIdList* absolute);

enum class DisplayNameKind {
    Normal,     // SHGDN_NORMAL: file list captions
    InFolder,   // SHGDN_INFOLDER: tree and combo texts, texts after a rename
    ForParsing, // SHGDN_FORPARSING: the name tested against the file filter
    ForEditing, // SHGDN_INFOLDER | SHGDN_FOREDITING: the in-place edit's text
};
std::uint32_t displayNameFlags(DisplayNameKind kind);

// Display name of a relative list inside a folder (null: the desktop). A failed request is
// made once more with the record preset to the 8-bit buffer form; if that fails the name is
// empty.
QString GetItemDisplayName(platform::ShellFolder* folder, const ItemIdList* relative, DisplayNameKind kind);
QString GetItemDisplayName(platform::ShellFolder* folder, const ItemIdList* relative, std::uint32_t flags);
// Display name of an absolute list: its parent folder's in-folder name (the desktop's for one
// level or none).
QString GetAbsoluteDisplayName(const ItemIdList* absolute);

// The first special-folder number from 0 to 50 whose location equals the list; 50 when none.
int SpecialFolderOf(const ItemIdList* absolute);
// The absolute list of a special folder; null when the number is unknown or it is missing.
IdListPtr SpecialFolderLocation(int csidl, HResult* result = nullptr);

// Index of an item's icon in the one process-wide icon list; 0 on failure.
enum class IconSize { Small, Normal };
int SystemIconIndex(const ItemIdList* absolute, IconSize size, bool open);

// The text of a returned name record; `item` is the relative list it was asked for (the
// offset form points into its bytes).
QString StrRetToString(platform::StrRet& ret, const ItemIdList* item);

// Attribute sets the controls ask for.
inline constexpr std::uint32_t kListFilterAttributes = 0x724B0000;
inline constexpr std::uint32_t kTreeRenameAttributes = 0x40000177;
inline constexpr std::uint32_t kComboAttributes = 0xF00B0000;
inline constexpr std::uint32_t kComboPathAttributes = 0xB00B0000;
std::uint32_t listItemAttributes(); // 0x700F0037, plus SFGAO_STREAM from shell 6.0 on
std::uint32_t treeNodeAttributes(); // 0xF20B0000, plus SFGAO_STREAM from shell 6.0 on

// Versions of the shell and common controls (high half major, low half minor) and of the system.
struct ShellVersionInfo {
    std::uint32_t shell = 0;
    std::uint32_t commonControls = 0;
    std::uint32_t system = 0;
    bool atLeast60() const { return shell >= 0x00060000; }
};
const ShellVersionInfo& ShellVersion();

// The folder test of the file list: without SFGAO_FOLDER no folder; with it a folder when
// files may be folders, the shell is older than 6.0, or the item is no stream.
bool IsFolder(std::uint32_t attributes, bool filesCanBeFolders);

} // namespace shell
