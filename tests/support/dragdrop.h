// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWindow>

namespace qvtest {

// One drag as Qt delivers a real one: enter, move and (when the move was accepted and `drop`)
// the drop, sent to the native window at `pos`, for the window to route to the widget under it
// as it does for a drag from another program. Gives whether the move was accepted.
inline bool dragAndDrop(QWindow* window, const QPoint& pos, const QMimeData* data, bool drop = true)
{
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(pos, offered, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(pos, offered, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    if (!move.isAccepted() || !drop) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return move.isAccepted();
    }
    QDropEvent dropped(QPointF(pos), move.dropAction(), data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &dropped);
    return true;
}

} // namespace qvtest
