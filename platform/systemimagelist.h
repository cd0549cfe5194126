// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace platform {

// The one process-wide icon list: an index names an icon of the desktop icon theme, taken by
// icon name (a MIME type's icon, a folder kind's icon). Index 0 is the generic document, so a
// failed lookup still draws something; overlay 1 is the shared-item mark and overlay 2 the
// link arrow. Icons come in the small (16) and normal (32) sizes. The list grows as names are
// asked for and is never freed while the program runs; controls share it and never own it.
// Thread: the user-interface thread. Cost: a new name is looked up in the theme once.
class SystemImageList {
public:
    enum Size { Small = 16, Normal = 32 };

    static SystemImageList& instance();

    // Index of an icon name (added on first use); `fallback` is tried when the theme lacks the
    // name.
    int indexOf(const QString& iconName, const QString& fallback = QString());
    int count() const { return m_names.size(); }
    QString nameAt(int index) const;
    QIcon icon(int index) const;
    QPixmap pixmap(int index, Size size) const;
    // The icon of overlay 1 (shared) or 2 (link); a null icon for others.
    QIcon overlay(int number) const;

private:
    SystemImageList();
    QStringList m_names;
    QStringList m_fallbacks;
    QHash<QString, int> m_index;
};

} // namespace platform
