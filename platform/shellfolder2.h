// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/itemidlist.h"
#include "platform/shellresult.h"
#include "platform/shelltypes.h"

namespace platform {

// The second-generation folder interface: details with a default column state.
class ShellFolder2 {
public:
    virtual ~ShellFolder2() = default;
    virtual HResult getDetailsOf(const ItemIdList* item, int column, ShellDetail& detail) = 0;
    virtual HResult getDefaultColumnState(int column, std::uint32_t& state) = 0;
};

} // namespace platform
