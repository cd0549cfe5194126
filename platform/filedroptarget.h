// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/shelldroptarget.h"

#include <QByteArray>
#include <QList>

namespace platform {

// Drop target of a directory: copies, moves or links the dropped local files into it. The
// effect follows the keys (Ctrl copies, Shift moves, both link) and otherwise the volume
// (within one volume a drop moves, across volumes it copies), within the effects the source
// allows. A folder dropped into itself is refused.
class FileDropTarget : public ShellDropTarget {
public:
    explicit FileDropTarget(QByteArray directory);
    HResult dragEnter(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect) override;
    HResult dragOver(std::uint32_t keyState, std::uint32_t& effect) override;
    HResult dragLeave() override;
    HResult drop(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect) override;

private:
    std::uint32_t chooseEffect(std::uint32_t keyState, std::uint32_t allowed) const;
    QByteArray m_dir;
    QList<QByteArray> m_sources;
    std::uint32_t m_allowed = 0;
};

} // namespace platform
