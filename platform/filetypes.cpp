// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/filetypes.h"

#include <QMimeDatabase>

namespace platform {

namespace {

// Builds one QMimeDatabase on the first call and shares it. MatchExtension decides by name alone,
// so the file is never read. Folders map to "inode/directory" whatever their name.
QMimeType typeOf(const QString& fileName, bool isFolder)
{
    static const QMimeDatabase db;
    if (isFolder)
        return db.mimeTypeForName(QStringLiteral("inode/directory"));
    return db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
}

} // namespace

QString fileTypeName(const QString& fileName, bool isFolder)
{
    const QMimeType t = typeOf(fileName, isFolder);
    if (isFolder)
        return QStringLiteral("Folder");
    // An unknown type, or one without a description, is shown as "File".
    return t.isValid() && !t.comment().isEmpty() ? t.comment() : QStringLiteral("File");
}

QString fileTypeIconName(const QString& fileName, bool isFolder)
{
    if (isFolder)
        return QStringLiteral("folder");
    const QMimeType t = typeOf(fileName, false);
    // Falls back to the plain-text icon name when no type could be determined.
    return t.isValid() ? t.iconName() : QStringLiteral("text-x-generic");
}

QString fileTypeGenericIconName(const QString& fileName, bool isFolder)
{
    if (isFolder)
        return QStringLiteral("folder");
    const QMimeType t = typeOf(fileName, false);
    return t.isValid() ? t.genericIconName() : QStringLiteral("text-x-generic");
}

QString fileMimeType(const QString& fileName, bool isFolder)
{
    return typeOf(fileName, isFolder).name();
}

} // namespace platform
