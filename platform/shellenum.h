// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/itemidlist.h"
#include "platform/shellresult.h"

namespace platform {

// The items of a folder, one at a time. next() gives kSOk and an item (a relative id list of
// one level), kSFalse at the end, or the failure of the directory read.
class ShellEnum {
public:
    virtual ~ShellEnum() = default;
    virtual HResult next(IdListPtr& item) = 0;
};

} // namespace platform
