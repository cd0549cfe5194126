// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/itemidlist.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Two zero bytes form a lone terminator, so a null list reads as an empty one through
// idListBytes().
const std::uint8_t kEmpty[2] = {0, 0};

// Reads an item's 16-bit count in little-endian order. For example, bytes 0x06 0x00 give 6 and
// bytes 0x00 0x01 give 256.
std::uint16_t countAt(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

ItemIdList* asList(std::uint8_t* p) { return reinterpret_cast<ItemIdList*>(p); }

} // namespace

ItemIdList* IdListAllocator::allocate(std::size_t bytes)
{
    // At least 2 bytes are requested, so even a zero-byte request leaves room for a terminator.
    auto* p = static_cast<std::uint8_t*>(std::malloc(bytes < 2 ? 2 : bytes));
    if (!p)
        throw std::bad_alloc();
    return asList(p);
}

void IdListAllocator::free(ItemIdList* list) { std::free(list); }

const std::uint8_t* idListBytes(const ItemIdList* list)
{
    return list ? reinterpret_cast<const std::uint8_t*>(list) : kEmpty;
}

// Walks the list item by item, adding each item's count to the pointer until it reaches the zero
// count.
int idListItemCount(const ItemIdList* list)
{
    int n = 0;
    for (const std::uint8_t* p = idListBytes(list); countAt(p) != 0; p += countAt(p))
        ++n;
    return n;
}

// Measures the distance from the first byte to the terminator, so the two zero bytes are not
// counted.
std::size_t idListContentSize(const ItemIdList* list)
{
    const std::uint8_t* p = idListBytes(list);
    const std::uint8_t* start = p;
    while (countAt(p) != 0)
        p += countAt(p);
    return static_cast<std::size_t>(p - start);
}

bool idListIsEmpty(const ItemIdList* list) { return countAt(idListBytes(list)) == 0; }

// For a one-item list this returns a pointer to its terminator, which is an empty list and not
// null. Null comes back only when the given list is already empty.
const ItemIdList* idListNext(const ItemIdList* list)
{
    const std::uint8_t* p = idListBytes(list);
    const std::uint16_t n = countAt(p);
    if (n == 0)
        return nullptr;
    return reinterpret_cast<const ItemIdList*>(p + n);
}

// Remembers the start of each item before stepping past it. For a null list the result points at
// the static kEmpty bytes.
const ItemIdList* idListLast(const ItemIdList* list)
{
    const std::uint8_t* p = idListBytes(list);
    const std::uint8_t* last = p;
    while (countAt(p) != 0) {
        last = p;
        p += countAt(p);
    }
    return reinterpret_cast<const ItemIdList*>(last);
}

ItemView idListFirstItem(const ItemIdList* list)
{
    ItemView view;
    const std::uint8_t* p = idListBytes(list);
    const std::uint16_t n = countAt(p);
    // A count below 3 is either the terminator (0) or too short to hold the kind byte, so the view
    // stays invalid. A count of 7 gives the kind byte p[2] and a 4-byte name p[3..6].
    if (n < 3)
        return view;
    view.kind = static_cast<ItemKind>(p[2]);
    view.name = QByteArray(reinterpret_cast<const char*>(p + 3), n - 3);
    view.valid = true;
    return view;
}

ItemRef idListFirstRef(const ItemIdList* list)
{
    ItemRef ref;
    const std::uint8_t* p = idListBytes(list);
    const std::uint16_t n = countAt(p);
    if (n < 3)
        return ref;
    ref.kind = static_cast<ItemKind>(p[2]);
    // The name is not NUL-terminated, so callers must use size.
    ref.name = reinterpret_cast<const char*>(p + 3);
    ref.size = n - 3;
    ref.valid = true;
    return ref;
}

IdListPtr makeEmptyIdList() { return makeIdListFromBytes(nullptr, 0); }

// The content must be whole items without a terminator. Two zero bytes are appended, so a content
// size of 0 yields a 2-byte empty list.
IdListPtr makeIdListFromBytes(const std::uint8_t* content, std::size_t contentSize)
{
    ItemIdList* list = IdListAllocator::allocate(contentSize + 2);
    auto* p = reinterpret_cast<std::uint8_t*>(list);
    if (contentSize)
        std::memcpy(p, content, contentSize);
    p[contentSize] = 0;
    p[contentSize + 1] = 0;
    return IdListPtr(list);
}

IdListPtr makeSingleItem(ItemKind kind, const QByteArray& name)
{
    return makeSingleItem(kind, name.constData(), std::size_t(name.size()));
}

IdListPtr makeSingleItem(ItemKind kind, const char* name, std::size_t size)
{
    // Made directly: one allocation per item of a listing.
    const int n = static_cast<int>(std::min<std::size_t>(size, kMaxItemNameBytes));
    // The block holds 2 count bytes, 1 kind byte, n name bytes and 2 terminator bytes. For
    // example, "abc" gives a count of 6 in an 8-byte block.
    ItemIdList* list = IdListAllocator::allocate(std::size_t(n) + 5);
    auto* p = reinterpret_cast<std::uint8_t*>(list);
    const auto count = static_cast<std::uint16_t>(n + 3);
    p[0] = static_cast<std::uint8_t>(count & 0xFF);
    p[1] = static_cast<std::uint8_t>(count >> 8);
    p[2] = static_cast<std::uint8_t>(kind);
    std::memcpy(p + 3, name, std::size_t(n));
    p[n + 3] = 0;
    p[n + 4] = 0;
    return IdListPtr(list);
}

IdListPtr joinIdLists(const ItemIdList* a, const ItemIdList* b)
{
    // Each append copies only the content, and take() adds the single terminator, so the items of
    // b follow those of a directly.
    return IdListBuilder().append(a).append(b).take();
}

IdListPtr idListPrefix(const ItemIdList* list, int items)
{
    const std::uint8_t* p = idListBytes(list);
    const std::uint8_t* start = p;
    // Stops early at the terminator, so asking for more items than exist copies the whole list.
    // Zero or a negative count gives an empty list.
    for (int i = 0; i < items && countAt(p) != 0; ++i)
        p += countAt(p);
    return makeIdListFromBytes(start, static_cast<std::size_t>(p - start));
}

IdListBuilder& IdListBuilder::append(ItemKind kind, const QByteArray& name)
{
    // Uses the same layout and cap as makeSingleItem, but adds no terminator, because take()
    // appends one.
    const int n = static_cast<int>(std::min<qsizetype>(name.size(), kMaxItemNameBytes));
    const auto count = static_cast<std::uint16_t>(n + 3);
    m_bytes.push_back(static_cast<std::uint8_t>(count & 0xFF));
    m_bytes.push_back(static_cast<std::uint8_t>(count >> 8));
    m_bytes.push_back(static_cast<std::uint8_t>(kind));
    m_bytes.insert(m_bytes.end(), name.constData(), name.constData() + n);
    return *this;
}

IdListBuilder& IdListBuilder::append(const ItemIdList* items)
{
    const std::uint8_t* p = idListBytes(items);
    m_bytes.insert(m_bytes.end(), p, p + idListContentSize(items));
    return *this;
}

// take() is const and copies the bytes, so it can be called again and the builder stays usable.
IdListPtr IdListBuilder::take() const { return makeIdListFromBytes(m_bytes.data(), m_bytes.size()); }

} // namespace platform
