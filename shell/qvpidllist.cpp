// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvpidllist.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

using namespace shell;
using namespace platform;

TQvPidlList::~TQvPidlList() { Clear(); }

// Frees only when the list owns its id lists; otherwise the caller's list is left alone.
void TQvPidlList::Release(ItemIdList* idList) const
{
    if (m_owns)
        FreeIdList(idList);
}

// The folder's order wins when its comparison succeeds; otherwise bytes up to the shorter size,
// then sizes. Example: equal first 4 bytes with sizes 4 and 6 give -2, so callers must test the
// sign, not -1, 0 or 1.
int TQvPidlList::Compare(const ItemIdList* a, const ItemIdList* b) const
{
    if (m_folder) {
        const HResult r = m_folder->compareIds(0, a, b);
        if (succeeded(r))
            return compareResultValue(r);
    }
    const int na = IdListSize(a), nb = IdListSize(b);
    const int n = std::min(na, nb);
    if (n > 0) {
        const int c = std::memcmp(idListBytes(a), idListBytes(b), std::size_t(n));
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return na - nb;
}

// Lower-bound search: c >= 0 moves hi left. Under dupAccept an equal entry keeps it going left,
// ending at the first equal one; under the other policies lo = mid ends the loop at once with
// index at that equal entry.
bool TQvPidlList::Search(const ItemIdList* idList, int& index) const
{
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = Compare(m_entries[std::size_t(mid)].idList, idList);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (m_duplicates != TQvDuplicates::dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

// Turning sorting off keeps the current order; stable_sort keeps entries the comparison calls
// equal in their old order.
void TQvPidlList::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    if (sorted)
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [this](const Entry& a, const Entry& b) { return Compare(a.idList, b.idList) < 0; });
    m_sorted = sorted;
}

int TQvPidlList::Add(ItemIdList* idList, void* object)
{
    // Unsorted lists append; sorted ones insert at the search position, which under dupAccept is
    // before the equal entries already there.
    int index = Count();
    if (m_sorted) {
        if (Search(idList, index)) {
            if (m_duplicates == TQvDuplicates::dupIgnore) {
                Release(idList);
                return index;
            }
            if (m_duplicates == TQvDuplicates::dupError) {
                Release(idList);
                throw EQvPidlListError("TQvPidlList: Duplicate PIDL");
            }
        }
    }
    m_entries.insert(m_entries.begin() + index, Entry{idList, object});
    return index;
}

// release() hands the raw list to the other overload, which frees it itself when it is ignored or
// refused.
int TQvPidlList::Add(IdListPtr idList, void* object)
{
    // Only a list that owns its id lists can keep one handed over with its ownership.
    if (!m_owns)
        throw std::logic_error("TQvPidlList: the list does not own its id lists");
    return Add(idList.release(), object);
}

// Sorted lists use the binary search; unsorted ones scan for the first equal entry.
int TQvPidlList::Find(const ItemIdList* idList) const
{
    if (m_sorted) {
        int index = 0;
        return Search(idList, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (Compare(m_entries[std::size_t(i)].idList, idList) == 0)
            return i;
    return -1;
}

// Out-of-range indexes throw and change nothing; otherwise the id list is released before its
// entry is erased.
void TQvPidlList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("TQvPidlList: index out of range");
    Release(m_entries[std::size_t(index)].idList);
    m_entries.erase(m_entries.begin() + index);
}

void TQvPidlList::Clear()
{
    for (const Entry& e : m_entries)
        Release(e.idList);
    m_entries.clear();
}
