// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/shellidlist.h"

#include <memory>

// Report columns of a folder, for the file list. The folder's second-generation interface when
// it has one and it describes column 0, wrapped so that a column request is answered only for
// columns shown by default (or whose default state cannot be read) and fails with E_INVALIDARG
// otherwise: a listing of columns stops at the first hidden one. Else the folder's older details
// interface, else none.
// Thread: the user-interface thread. The provider keeps its folder alive.
class TShellFolder2ToShellDetailsAdapter : public platform::ShellDetails {
public:
    explicit TShellFolder2ToShellDetailsAdapter(shell::ShellFolderPtr folder);
    shell::HResult getDetailsOf(const shell::ItemIdList* item, int column, platform::ShellDetail& detail) override;

private:
    shell::ShellFolderPtr m_folder;
    platform::ShellFolder2* m_folder2;
};

std::shared_ptr<platform::ShellDetails> GetDetailsProvider(const shell::ShellFolderPtr& folder);
// Number of columns a provider describes (asks column 0, 1, ... until one fails).
int DetailsColumnCount(platform::ShellDetails& details);
