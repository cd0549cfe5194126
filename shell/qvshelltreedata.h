// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/shellidlist.h"
#include "widgets/qvitemdata.h"

// What the folder tree hangs on each shell node: the parent node's data (none for the root),
// the node's id list relative to its parent folder, and, built on first use and kept, its
// absolute list and its own folder. The root also knows the folder that contains it.
// Owns its lists; folders are shared.
class TQvShellTreeData : public TQvItemData {
public:
    // A node below `parent`.
    TQvShellTreeData(TQvShellTreeData* parent, const shell::ItemIdList* relative);
    // The root: the base folder's absolute list and the folder bound for it.
    TQvShellTreeData(const shell::ItemIdList* baseAbsolute, shell::ShellFolderPtr baseFolder);

    TQvShellTreeData* Parent() const { return m_parent; }
    bool IsRoot() const { return m_parent == nullptr; }
    const shell::ItemIdList* RelativeIdList() const { return m_relative.get(); }
    const shell::ItemIdList* AbsoluteIdList();
    // The folder the node lies in; null when it cannot be bound.
    shell::ShellFolderPtr ParentFolder();
    // The node's own folder; null when it cannot be bound.
    shell::ShellFolderPtr OwnFolder();
    QString Path() { return shell::PathName(AbsoluteIdList()); }
    bool CanRename();
    // After a rename: the new relative list; cached lists and folder go.
    void ReplaceRelativeIdList(const shell::ItemIdList* relative);
    // Forgets the absolute list and folder (an ancestor was renamed).
    void DropCache();

private:
    TQvShellTreeData* m_parent = nullptr;
    shell::IdListPtr m_relative;
    shell::IdListPtr m_absolute;
    shell::ShellFolderPtr m_parentFolder; // the root's only
    shell::ShellFolderPtr m_folder;
};
