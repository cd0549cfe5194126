// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/shellidlist.h"

#include <stdexcept>
#include <vector>

// Raised by an add of an equal id list under the error policy.
class EQvPidlListError : public std::runtime_error {
public:
    explicit EQvPidlListError(const char* message) : std::runtime_error(message) {}
};

enum class TQvDuplicates { dupIgnore, dupAccept, dupError };

// A list of (id list, object) pairs, optionally sorted. Ordered by the folder's own comparison
// (column 0, signed 16-bit) when a folder is set, else by the bytes up to the shorter length and
// then by length. When the list owns its id lists (OwnsIdLists), deleting an entry frees its list,
// and a list that Add does not keep (ignored or refused) is freed too; otherwise the caller keeps
// ownership and the lists must outlive the entries. Objects are never owned.
// Sorted adds and finds are binary searches; each list holds its own folder, so sorts and
// searches of different lists may interleave.
// Thread: the user-interface thread.
class TQvPidlList {
public:
    struct Entry {
        shell::ItemIdList* idList = nullptr;
        void* object = nullptr;
    };

    TQvPidlList() = default;
    ~TQvPidlList();
    TQvPidlList(const TQvPidlList&) = delete;
    TQvPidlList& operator=(const TQvPidlList&) = delete;

    void SetFolder(shell::ShellFolderPtr folder) { m_folder = std::move(folder); }
    void SetOwnsIdLists(bool owns) { m_owns = owns; }
    bool OwnsIdLists() const { return m_owns; }
    void SetDuplicates(TQvDuplicates policy) { m_duplicates = policy; }
    TQvDuplicates Duplicates() const { return m_duplicates; }
    // Switching to sorted sorts the entries.
    void SetSorted(bool sorted);
    bool Sorted() const { return m_sorted; }

    // The index of the new entry, or under the ignore policy the index of the equal one.
    // Raises "TQvPidlList: Duplicate PIDL" under the error policy.
    int Add(shell::ItemIdList* idList, void* object = nullptr);
    // For a list that owns its id lists only (else std::logic_error).
    int Add(shell::IdListPtr idList, void* object = nullptr);
    // Index of an equal id list, -1 when absent.
    int Find(const shell::ItemIdList* idList) const;
    void Delete(int index);
    void Clear();

    int Count() const { return int(m_entries.size()); }
    int Capacity() const { return int(m_entries.capacity()); }
    void SetCapacity(int capacity) { m_entries.reserve(std::size_t(std::max(capacity, 0))); }
    shell::ItemIdList* IdList(int index) const { return m_entries.at(std::size_t(index)).idList; }
    void* Object(int index) const { return m_entries.at(std::size_t(index)).object; }

    int Compare(const shell::ItemIdList* a, const shell::ItemIdList* b) const;

private:
    // Binary search: true and the index when found, else false and the insert position.
    bool Search(const shell::ItemIdList* idList, int& index) const;
    void Release(shell::ItemIdList* idList) const;

    std::vector<Entry> m_entries;
    shell::ShellFolderPtr m_folder;
    bool m_owns = false;
    bool m_sorted = false;
    TQvDuplicates m_duplicates = TQvDuplicates::dupError;
};
