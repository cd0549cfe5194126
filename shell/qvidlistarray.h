// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/shellidlist.h"

// One absolute id list seen level by level. The list is not owned and must outlive the array.
// Item and Ancestor return a list the array owns until the next call or its destruction.
class TQvIdListArray {
public:
    explicit TQvIdListArray(const shell::ItemIdList* absolute);
    TQvIdListArray(const TQvIdListArray&) = delete;
    TQvIdListArray& operator=(const TQvIdListArray&) = delete;

    int Count() const { return m_count; }
    // A single-level list of the item at level i (from 0); null outside 0..Count-1.
    const shell::ItemIdList* Item(int i);
    // The first Count - n items: n = 0 the whole list, n = Count the desktop (empty), more null.
    const shell::ItemIdList* Ancestor(int n);

private:
    const shell::ItemIdList* m_list;
    int m_count;
    shell::IdListPtr m_last;
};
