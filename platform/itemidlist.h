// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// An item-id list: a byte string of items, each a 16-bit little-endian byte count (the two
// count bytes included) followed by the item's bytes, ended by a 16-bit zero. Absolute lists
// start at the desktop, relative ones at some folder; an empty list (only the terminator) and a
// null pointer both name the desktop.
//
// The bytes of one item are a kind byte and the item's name: the raw bytes of a directory
// entry (UTF-8 for every name that is valid UTF-8), a mount point, a key of a desktop entry, or
// the address of a recent document. Raw bytes keep every file reachable by its real name.
//
// An ItemIdList is never constructed: a pointer to one points at the first count byte of a
// block from the task allocator. Whoever receives an IdListPtr owns that block.
struct ItemIdList;

enum class ItemKind : std::uint8_t {
    DesktopEntry = 0x01, // a fixed entry of the desktop: the name is its key ("home", "computer", ...)
    Mount = 0x02,        // a mounted volume under Computer or Network: the name is the mount point
    Recent = 0x03,       // a recent document: the name is its file:// address
    FsFolder = 0x10,     // a directory entry that is (or links to) a directory
    FsFile = 0x11,       // any other directory entry
};

// A symbolic link keeps the kind of its target with the top bit of the kind byte set, so that
// the attributes a listing asks for first come from the id list alone (the directory entry's
// type tells a link without a stat).
inline constexpr std::uint8_t kItemKindLinkBit = 0x80;
inline ItemKind baseItemKind(ItemKind k) { return static_cast<ItemKind>(static_cast<std::uint8_t>(k) & ~kItemKindLinkBit); }
inline bool isLinkItemKind(ItemKind k) { return static_cast<std::uint8_t>(k) & kItemKindLinkBit; }
inline ItemKind withLinkMark(ItemKind k) { return static_cast<ItemKind>(static_cast<std::uint8_t>(k) | kItemKindLinkBit); }

// The task allocator: id lists are allocated and freed here, so any owner can free any list.
class IdListAllocator {
public:
    static ItemIdList* allocate(std::size_t bytes);
    static void free(ItemIdList* list);
};

struct IdListDeleter {
    void operator()(ItemIdList* list) const { IdListAllocator::free(list); }
};
using IdListPtr = std::unique_ptr<ItemIdList, IdListDeleter>;

// Reading the byte form. A null list reads as empty.
const std::uint8_t* idListBytes(const ItemIdList* list);
// Item count of a list (0 for null or empty).
int idListItemCount(const ItemIdList* list);
// Bytes of the list without the terminator (0 for null).
std::size_t idListContentSize(const ItemIdList* list);
bool idListIsEmpty(const ItemIdList* list);
// The item after the first one, or null past the end; pointers into the given list.
const ItemIdList* idListNext(const ItemIdList* list);
// The last item of a list as a pointer into it (the list itself when empty).
const ItemIdList* idListLast(const ItemIdList* list);

// One item of a list seen as kind and name (a view into the list's bytes).
struct ItemView {
    ItemKind kind = ItemKind::FsFile;
    QByteArray name; // shares no memory with the list
    bool valid = false;
};
ItemView idListFirstItem(const ItemIdList* list);

// The same without a copy: `name` points into the list and lives as long as it does.
struct ItemRef {
    ItemKind kind = ItemKind::FsFile;
    const char* name = nullptr;
    int size = 0;
    bool valid = false;
};
ItemRef idListFirstRef(const ItemIdList* list);

// Writing: new lists made from bytes. Each returns an owned list, never null.
IdListPtr makeEmptyIdList();
IdListPtr makeIdListFromBytes(const std::uint8_t* content, std::size_t contentSize);
IdListPtr makeSingleItem(ItemKind kind, const QByteArray& name);
IdListPtr makeSingleItem(ItemKind kind, const char* name, std::size_t size);
// The items of a first, then of b (either may be null).
IdListPtr joinIdLists(const ItemIdList* a, const ItemIdList* b);
// The first n items of a list.
IdListPtr idListPrefix(const ItemIdList* list, int items);

// Builds a list item by item.
class IdListBuilder {
public:
    IdListBuilder& append(ItemKind kind, const QByteArray& name);
    IdListBuilder& append(const ItemIdList* items);
    IdListPtr take() const;
    bool empty() const { return m_bytes.empty(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Longest name an item can carry (the count is 16 bits and holds the kind byte too).
inline constexpr int kMaxItemNameBytes = 0xFFFF - 3;

} // namespace platform
