// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "shell/qvcustomshelllist.h"

// The file list as the file chooser places it: the behaviour of TQvCustomShellList with its
// properties public.
class TQvShellList : public TQvCustomShellList {
    Q_OBJECT
public:
    using TQvCustomShellList::TQvCustomShellList;
};
