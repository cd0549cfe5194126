// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshellcombodata.h"

// Stores copies, so the caller keeps its own lists; a null argument leaves the matching list null.
TQvShellComboData::TQvShellComboData(shell::ShellFolderPtr parentFolder, const shell::ItemIdList* parentIdList,
                                     const shell::ItemIdList* relativeIdList)
    : m_parentFolder(std::move(parentFolder))
{
    if (parentIdList)
        m_parentIdList = shell::CopyIdList(parentIdList);
    // The absolute list exists only with a relative one: it joins the copied parent list, which
    // may be null, with the copied relative list.
    if (relativeIdList) {
        m_relativeIdList = shell::CopyIdList(relativeIdList);
        m_absoluteIdList = shell::ConcatIdLists(m_parentIdList.get(), m_relativeIdList.get());
    }
}
