// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/shellimageprovider.h"

#include "platform/systemimagelist.h"

// The provider is made on the first call and kept for the life of the process.
ShellImageProvider& ShellImageProvider::instance()
{
    static ShellImageProvider provider;
    return provider;
}

QIcon ShellImageProvider::image(int index) const
{
    const platform::SystemImageList& list = platform::SystemImageList::instance();
    // An index outside the list gives a null icon.
    if (index < 0 || index >= list.count())
        return {};
    return list.icon(index);
}

QIcon ShellImageProvider::overlay(int index) const
{
    if (index < 0)
        return {};
    // Overlay 1 here (link) is overlay 2 in the list; negative numbers give a null icon.
    return platform::SystemImageList::instance().overlay(index + 1);
}
