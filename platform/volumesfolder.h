// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/virtualfolder.h"

namespace platform {

// Computer (the root and the visible volumes) or Network (the network volumes).
class VolumesFolder : public VirtualFolder {
public:
    VolumesFolder(IdListPtr absolute, bool networkOnly);
    std::vector<VirtualChild> readChildren() override;
    HResult attributesOf(ItemSpan items, std::uint32_t& mask) override;

protected:
    bool volumeColumns() const override { return true; }

private:
    bool m_networkOnly;
};

} // namespace platform
