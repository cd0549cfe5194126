// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/detailsprovider.h"

using namespace platform;

// m_folder is declared before m_folder2, so it is set first and folder2() is read from the
// moved-in pointer. The adapter keeps that pointer, so the raw second-generation interface stays
// valid for as long as the adapter lives.
TShellFolder2ToShellDetailsAdapter::TShellFolder2ToShellDetailsAdapter(shell::ShellFolderPtr folder)
    : m_folder(std::move(folder)), m_folder2(m_folder->folder2())
{
}

HResult TShellFolder2ToShellDetailsAdapter::getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail)
{
    std::uint32_t state = 0;
    // A column whose default state can be read and lacks SHCOLSTATE_ONBYDEFAULT answers
    // kEInvalidArg, so DetailsColumnCount stops counting there. If the state query itself fails,
    // the column still goes through.
    if (succeeded(m_folder2->getDefaultColumnState(column, state)) && !(state & SHCOLSTATE_ONBYDEFAULT))
        return kEInvalidArg;
    return m_folder2->getDetailsOf(item, column, detail);
}

std::shared_ptr<ShellDetails> GetDetailsProvider(const shell::ShellFolderPtr& folder)
{
    if (!folder)
        return nullptr;
    if (ShellFolder2* f2 = folder->folder2()) {
        ShellDetail probe;
        // The adapter is chosen only when the folder can describe column 0 with no item. Otherwise
        // the folder's own details object is tried.
        if (succeeded(f2->getDetailsOf(nullptr, 0, probe)))
            return std::make_shared<TShellFolder2ToShellDetailsAdapter>(folder);
    }
    std::shared_ptr<ShellDetails> details;
    if (succeeded(folder->createDetails(details)) && details)
        return details;
    return nullptr;
}

int DetailsColumnCount(ShellDetails& details)
{
    int n = 0;
    ShellDetail d;
    // Counting stops at the first column that fails, or at 1000.
    while (n < 1000 && succeeded(details.getDetailsOf(nullptr, n, d)))
        ++n;
    return n;
}
