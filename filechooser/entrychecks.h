// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>

class EntryCheckHost;

// Turns the file-name entry of the open/save form into accepted full paths, or refuses it with a
// message (captioned with the form's caption, through platform::MessageBoxService) and leaves
// the form open. Everything it reads and moves on the form goes through the host.
//
// Paths are Linux paths: "/" separates, "~" is the home folder, shortcuts are symbolic links and
// .desktop files of Type=Link, a known extension is one the shared MIME database knows. A name
// the system cannot take whole (longer than it allows, or not valid UTF-8) is refused, never cut
// or guessed at.
//
// Runs on the user-interface thread; messages nest modal loops of their own.
class EntryChecks {
public:
    explicit EntryChecks(EntryCheckHost& host);

    // Fills AcceptedNames with the accepted full paths and answers true, or answers false with
    // AcceptedNames empty: after a refusal (its message shown), when a folder was entered, or
    // when nothing was named. Raises ChooserError when a named folder cannot be opened.
    bool AcceptEntry(const QString& text);

    // A path that names a folder: the combo moves to it, the edit's text is selected, true.
    // Anything else: false. A folder that cannot be opened raises ChooserError with the
    // system's reason.
    bool EnterIfFolder(const QString& path);
    // A shortcut's target (symbolic links followed to the end, .desktop links to local files);
    // any other path, a link loop and a link to an address unchanged.
    QString ResolveShortcut(const QString& path) const;
    // Adds the default extension (or the selected type's) to a name without a known one, and
    // sets or clears osoExtensionDifferent. Nothing happens without a default extension.
    void ApplyDefaultExt(QString& path);
    // Whether the options let this path be chosen; may ask the user.
    bool CheckChosenFile(const QString& path);

    // Whether the shared MIME database knows a type for names ending in `ext` (dot included).
    static bool IsKnownExtension(const QString& ext);

private:
    void warn(const QString& text);
    bool ask(const QString& text, bool question);
    // A path the system cannot take whole gets its message; true when it was refused.
    bool refuseUnusable(const QString& path, const QString& shown);

    EntryCheckHost& m_host;
};
