// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/virtualfolder.h"

namespace platform {

// Recent documents from recently-used.xbel, newest first; gone files are left out.
class RecentFolder : public VirtualFolder {
public:
    explicit RecentFolder(IdListPtr absolute);
    std::vector<VirtualChild> readChildren() override;
};

} // namespace platform
