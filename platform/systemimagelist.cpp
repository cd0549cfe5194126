// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/systemimagelist.h"

#include <QFileIconProvider>
#include <QGuiApplication>

namespace platform {

SystemImageList& SystemImageList::instance()
{
    // A function-local static is built on the first call and lives until the program exits, so
    // every caller shares this one list.
    static SystemImageList list;
    return list;
}

SystemImageList::SystemImageList()
{
    // The generic document is registered first so that it gets index 0, which icon() falls back to
    // for out-of-range indexes.
    indexOf(QStringLiteral("text-x-generic"));
}

int SystemImageList::indexOf(const QString& iconName, const QString& fallback)
{
    // An empty name is stored as the generic document, so it returns index 0. A name already known
    // returns its old index and keeps its first fallback, even when a different fallback is passed
    // now.
    const QString key = iconName.isEmpty() ? QStringLiteral("text-x-generic") : iconName;
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return *it;
    const int i = m_names.size();
    m_names << key;
    m_fallbacks << fallback;
    m_index.insert(key, i);
    return i;
}

QString SystemImageList::nameAt(int index) const
{
    return index >= 0 && index < m_names.size() ? m_names[index] : QString();
}

QIcon SystemImageList::icon(int index) const
{
    // An out-of-range index, such as -1, draws the generic document at index 0.
    if (index < 0 || index >= m_names.size())
        index = 0;
    const QString& name = m_names[index];
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull() && !m_fallbacks[index].isEmpty())
        icon = QIcon::fromTheme(m_fallbacks[index]);
    if (icon.isNull()) {
        // Without an icon theme the toolkit's own icons stand in.
        static const QFileIconProvider provider;
        // The kind is chosen by name prefix: folder-documents and user-home give a folder,
        // drive-harddisk and computer give a drive, network-workgroup gives a network icon, and
        // anything else gives a file.
        const bool folder = name.startsWith(QLatin1String("folder")) || name.startsWith(QLatin1String("user-"));
        const bool drive = name.startsWith(QLatin1String("drive")) || name == QLatin1String("computer");
        const bool network = name.startsWith(QLatin1String("network"));
        icon = provider.icon(folder    ? QFileIconProvider::Folder
                             : drive   ? QFileIconProvider::Drive
                             : network ? QFileIconProvider::Network
                                       : QFileIconProvider::File);
    }
    return icon;
}

QPixmap SystemImageList::pixmap(int index, Size size) const { return icon(index).pixmap(size, size); }

QIcon SystemImageList::overlay(int number) const
{
    switch (number) {
    case 1:
        return QIcon::fromTheme(QStringLiteral("emblem-shared"));
    case 2:
        return QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"));
    default:
        return {};
    }
}

} // namespace platform
