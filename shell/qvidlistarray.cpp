// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvidlistarray.h"

using namespace platform;

TQvIdListArray::TQvIdListArray(const ItemIdList* absolute)
    : m_list(absolute), m_count(idListItemCount(absolute))
{
}

// Walks i levels from the start and copies one item; m_last is reset first, so the previous call's
// list is gone even when null is returned.
const ItemIdList* TQvIdListArray::Item(int i)
{
    m_last.reset();
    if (i < 0 || i >= m_count)
        return nullptr;
    const ItemIdList* p = m_list;
    for (int k = 0; k < i; ++k)
        p = idListNext(p);
    m_last = idListPrefix(p, 1);
    return m_last.get();
}

// Example: Count 3 and n 1 give the first two items, the parent of the last one.
const ItemIdList* TQvIdListArray::Ancestor(int n)
{
    m_last.reset();
    if (n < 0 || n > m_count)
        return nullptr;
    m_last = idListPrefix(m_list, m_count - n);
    return m_last.get();
}
