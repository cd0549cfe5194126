// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/itemidlist.h"
#include "platform/shellresult.h"
#include "platform/shelltypes.h"

namespace platform {

// Report columns of a folder, the older form: a column request for a null item gives the
// column's caption, width and alignment; past the last column it fails.
class ShellDetails {
public:
    virtual ~ShellDetails() = default;
    virtual HResult getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail) = 0;
};

} // namespace platform
