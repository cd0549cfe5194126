// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshelltreedata.h"

using namespace platform;

TQvShellTreeData::TQvShellTreeData(TQvShellTreeData* parent, const shell::ItemIdList* relative)
    : m_parent(parent)
    , m_relative(shell::CopyIdList(relative))
{
}

TQvShellTreeData::TQvShellTreeData(const shell::ItemIdList* baseAbsolute, shell::ShellFolderPtr baseFolder)
    : m_absolute(shell::CopyIdList(baseAbsolute))
    , m_folder(std::move(baseFolder))
{
    const int levels = idListItemCount(baseAbsolute);
    // The root's relative list is the last item of its absolute list, e.g. three items give a list
    // holding only the third; an empty absolute list is copied whole, so the relative list is
    // empty too.
    m_relative = levels > 0 ? shell::CopyIdList(idListLast(baseAbsolute)) : shell::CopyIdList(baseAbsolute);
}

const shell::ItemIdList* TQvShellTreeData::AbsoluteIdList()
{
    // Built on first use by joining the parent's absolute list with this node's relative one,
    // walking up to the root, whose absolute list the constructor already set.
    if (!m_absolute)
        m_absolute = m_parent ? shell::ConcatIdLists(m_parent->AbsoluteIdList(), m_relative.get())
                              : shell::CopyIdList(m_relative.get());
    return m_absolute.get();
}

shell::ShellFolderPtr TQvShellTreeData::ParentFolder()
{
    if (m_parent)
        return m_parent->OwnFolder();
    // Only the root keeps its own parent folder; it binds the absolute list without its last item,
    // and an empty list binds itself.
    if (!m_parentFolder) {
        const int levels = idListItemCount(AbsoluteIdList());
        shell::IdListPtr above = idListPrefix(AbsoluteIdList(), levels > 0 ? levels - 1 : 0);
        m_parentFolder = shell::BindToFolder(above.get());
    }
    return m_parentFolder;
}

shell::ShellFolderPtr TQvShellTreeData::OwnFolder()
{
    if (m_folder)
        return m_folder;
    // A node below the root binds through its parent's folder. The root, or a node with an empty
    // absolute list, binds its absolute list directly. A failed bind leaves m_folder null, so the
    // next call tries again.
    if (m_parent && !idListIsEmpty(AbsoluteIdList())) {
        if (shell::ShellFolderPtr parent = m_parent->OwnFolder()) {
            ShellFolderPtr own;
            if (succeeded(parent->bindToObject(m_relative.get(), own)))
                m_folder = std::move(own);
        }
    } else {
        m_folder = shell::BindToFolder(AbsoluteIdList());
    }
    return m_folder;
}

bool TQvShellTreeData::CanRename()
{
    if (IsRoot() || idListIsEmpty(AbsoluteIdList()))
        return false;
    shell::ShellFolderPtr folder = ParentFolder();
    if (!folder)
        return false;
    const ItemIdList* items[] = {m_relative.get()};
    // The mask is both the request and, on success, the answer that is tested for SFGAO_CANRENAME.
    std::uint32_t attributes = shell::kTreeRenameAttributes;
    return succeeded(folder->attributesOf(ItemSpan(items), attributes)) && (attributes & SFGAO_CANRENAME);
}

void TQvShellTreeData::ReplaceRelativeIdList(const shell::ItemIdList* relative)
{
    m_relative = shell::CopyIdList(relative);
    DropCache();
    // Rebuilds the absolute list at once from the parent's list and the new relative one.
    AbsoluteIdList();
}

void TQvShellTreeData::DropCache()
{
    // The root's absolute list cannot be rebuilt from its one-item relative list, so the root
    // keeps its cache.
    if (IsRoot())
        return;
    m_absolute.reset();
    m_folder.reset();
}
