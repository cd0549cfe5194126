// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QWidget;

// Fills %1, %2, ... of a message with the texts in order; more than 50 texts raise
// "FormatStrPos: Too many substitution strings". A %n without a text stays as written.
QString FormatStrPos(const QString& format, const QStringList& args);

// Makes a new folder inside `directory` (the current directory when empty) and returns its
// name, or an empty string when none was made. Pass 1 tries "New Folder", "New Folder (2)" up
// to "New Folder (50)"; pass 2, only when pass 1 ran out of names, tries "fldr", "fldr2" up to
// "fldr50". A name that exists moves on to the next; any other failure shows "Unable to create
// the folder '%2'\n\n%1" (a warning with an OK button, through the message-box service) and
// stops: the next pass would fail the same way. When both passes ran out of names the same box
// tells that "New Folder" already exists.
// Thread: the user-interface thread. Cost: at most 100 mkdir calls.
QString CreateNewFolder(QWidget* owner, const QByteArray& directory);
QString CreateNewFolder(QWidget* owner, const QString& directory);
