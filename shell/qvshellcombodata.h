// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/shellidlist.h"
#include "widgets/qvitemdata.h"

// What the location combo hangs on each of its items: the folder the item lies in (kept
// alive), that folder's absolute list, the item's list relative to it and its absolute list.
// The desktop item has the desktop folder and no lists. Owns its copies of the lists.
class TQvShellComboData : public TQvItemData {
public:
    TQvShellComboData(shell::ShellFolderPtr parentFolder, const shell::ItemIdList* parentIdList,
                      const shell::ItemIdList* relativeIdList);

    platform::ShellFolder* ParentFolder() const { return m_parentFolder.get(); }
    const shell::ShellFolderPtr& ParentFolderPtr() const { return m_parentFolder; }
    const shell::ItemIdList* ParentIdList() const { return m_parentIdList.get(); }
    const shell::ItemIdList* RelativeIdList() const { return m_relativeIdList.get(); }
    const shell::ItemIdList* AbsoluteIdList() const { return m_absoluteIdList.get(); }

private:
    shell::ShellFolderPtr m_parentFolder;
    shell::IdListPtr m_parentIdList;
    shell::IdListPtr m_relativeIdList;
    shell::IdListPtr m_absoluteIdList;
};
