// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/filedroptarget.h"

#include "platform/fileclipboard.h"
#include "platform/filetransfer.h"

#include <QMimeData>

#include <sys/stat.h>

namespace platform {

FileDropTarget::FileDropTarget(QByteArray directory) : m_dir(std::move(directory)) {}

// Worked case: no modifier keys, target and first source on the same device, but the source allows
// only DROPEFFECT_COPY; the wanted move is not allowed, so the fallback loop returns copy. With no
// sources every call gives none.
std::uint32_t FileDropTarget::chooseEffect(std::uint32_t keyState, std::uint32_t allowed) const
{
    if (m_sources.isEmpty())
        return DROPEFFECT_NONE;
    std::uint32_t want;
    if ((keyState & MK_CONTROL) && (keyState & MK_SHIFT))
        want = DROPEFFECT_LINK;
    else if (keyState & MK_CONTROL)
        want = DROPEFFECT_COPY;
    else if (keyState & MK_SHIFT)
        want = DROPEFFECT_MOVE;
    else {
        // Within one volume a drop moves, across volumes it copies, as file managers do.
        struct stat a, b;
        // Only the first source decides the volume; lstat judges a link by where the link itself
        // lives, while stat follows the target folder's own links. If either call fails the drop
        // copies.
        want = stat(m_dir.constData(), &a) == 0 && lstat(m_sources.first().constData(), &b) == 0 && a.st_dev == b.st_dev
                   ? DROPEFFECT_MOVE
                   : DROPEFFECT_COPY;
    }
    // When the wanted effect is not allowed, the first allowed one in the order copy, move, link
    // is taken.
    if (allowed & want)
        return want;
    for (std::uint32_t e : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
        if (allowed & e)
            return e;
    return DROPEFFECT_NONE;
}

HResult FileDropTarget::dragEnter(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect)
{
    // If any dropped folder fails the isPathInside test against the target, the sources are
    // emptied, which makes every later chooseEffect answer none until the next dragEnter.
    m_sources = FileClipboard::localPaths(data);
    // A folder cannot take itself or its own parent's copy of itself.
    for (const QByteArray& s : m_sources)
        if (isRealDirectory(s) && isPathInside(m_dir, s))
            m_sources.clear();
    // Records the effects the source allowed at entry; dragOver and drop choose from the value
    // passed on each call instead.
    m_allowed = effect;
    effect = chooseEffect(keyState, m_allowed);
    return kSOk;
}

HResult FileDropTarget::dragOver(std::uint32_t keyState, std::uint32_t& effect)
{
    // The sources found at dragEnter are reused; only the keys and allowed effects are rechecked.
    effect = chooseEffect(keyState, effect);
    return kSOk;
}

HResult FileDropTarget::dragLeave()
{
    m_sources.clear();
    return kSOk;
}

HResult FileDropTarget::drop(const QMimeData& data, std::uint32_t keyState, std::uint32_t& effect)
{
    // A drop that arrives without a preceding dragEnter, or after dragLeave, reads the sources
    // from the dropped data itself.
    if (m_sources.isEmpty())
        dragEnter(data, keyState, effect);
    else
        effect = chooseEffect(keyState, effect);
    if (effect == DROPEFFECT_NONE)
        return kSOk;
    const TransferKind kind = effect == DROPEFFECT_MOVE ? TransferKind::Move
                              : effect == DROPEFFECT_LINK ? TransferKind::Link
                                                          : TransferKind::Copy;
    // Sources are cleared afterwards, so the next drag starts from its own data.
    const HResult r = transferFiles(nullptr, m_sources, m_dir, kind);
    m_sources.clear();
    return r;
}

} // namespace platform
