// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>
#include <QStringList>

// The text rules of the file chooser's entry: what may be typed, how several names are
// written, and how a typed name becomes a full path. Pure functions of their arguments (the
// home folder is passed in), so they are tested as tables.
namespace filechooser {

// False when the text holds "<", ">" or "|", a "/" doubled anywhere but at its very start, or a
// character that cannot stand in a file name on this system (U+0000, an unpaired surrogate,
// or U+FFFD, which is what a name that was not valid UTF-8 shows). "*", "?", ":" and double
// quotes are not tested here.
bool IsValidEntry(const QString& text);

// Splits an entry that holds double quotes into names. Between names, blanks and tabs are
// skipped; a double quote starts a quoted name that runs to the next one; any other character
// starts an unquoted name that runs to the next double quote (blanks included). Every name
// loses its trailing characters of codes 0 to 32 and is kept when something remains; leading
// blanks inside quotes stay.
QStringList SplitNameList(const QString& text);

enum class NameKind { Empty, Absolute, Home, Relative };
// Absolute: starts with "/". Home: "~" or "~/...". Relative: anything else not empty.
NameKind KindOfName(const QString& name);

// The full path of a typed name, seen from the folder `base` (an absolute path, empty when the
// list shows a folder without one):
//  - absolute names start at "/", home names at `home`; empty components are skipped;
//  - relative names start at `base` and end at the first empty component; against an empty
//    base they resolve to nothing;
//  - a component of dots only removes (number of dots - 1) components, never going above "/";
//    any other component is appended.
// Empty for an empty name. Nothing is cut: PathTooLong says whether the system can take it.
QString ResolveName(const QString& base, const QString& name, const QString& home);

// Everything after the last "/" (the whole text when there is none).
QString ExtractFileName(const QString& path);
// Everything up to and including the last "/" (empty when there is none).
QString ExtractFilePath(const QString& path);
// The name part's extension from its last ".", dot included; empty when it has no ".".
QString ExtractFileExt(const QString& path);

// Whether the text holds "*" or "?".
bool HoldsWildcard(const QString& text);

// Whether the text can name a file on this system exactly: it holds no U+0000, no unpaired
// surrogate and no U+FFFD (the stand-in for bytes that were not valid UTF-8, which cannot be
// turned back into the real name).
bool IsFaithfulText(const QString& text);

// Whether the path is longer than the system takes (PATH_MAX bytes with the closing zero, or a
// component longer than NAME_MAX bytes).
bool PathTooLong(const QString& path);

} // namespace filechooser
