// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/shellresult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// Copying, moving and linking files into a folder, as file managers do it: the question before
// a replace ("Yes", "Yes to All", "No", "Cancel", through the message-box service); a replaced
// file or folder of another kind goes to the Trash first; a copy into the file's own folder gets
// a name of its own ("a (copy).txt"); a folder never goes inside itself; a folder moved to
// another volume is copied and its source removed only when all of it arrived. Returns kSOk when
// all was done, kSFalse when the user skipped or cancelled some, and a failure (after telling
// the user) otherwise. Thread: the user-interface thread; runs to its end before returning.
enum class TransferKind { Copy, Move, Link };
HResult transferFiles(QWidget* owner, const QList<QByteArray>& sources, const QByteArray& directory, TransferKind kind);

// Moves a file or folder to the user's freedesktop Trash; false and the reason when it cannot.
// Never unlinks.
bool moveToTrash(const QByteArray& path, QString* error);

// Whether `path` is `dir` or lies below it.
bool isPathInside(const QByteArray& path, const QByteArray& dir);
// Whether a path is a directory itself (not a link to one).
bool isRealDirectory(const QByteArray& path);
// Tells the user what failed, in one warning box.
void tellFileErrors(QWidget* owner, const QString& caption, const QStringList& errors);

} // namespace platform
