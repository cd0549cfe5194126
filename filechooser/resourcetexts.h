// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QLocale>
#include <QString>

// The file chooser's own texts. They are written in English and translated through Qt's
// translation system; the program speaks Chinese, so with a Chinese locale the chooser shows
// the Chinese texts compiled into the program (":/translations/filechooser_zh_CN.qm").
namespace filechooser {

enum class ResText {
    // Captions
    Open,           // "Open"
    OpenButton,     // "&Open"
    LookIn,         // "Look &in:"
    FilesOfType,    // "Files of &type:"
    FileName,       // "File &name:"
    Cancel,         // "Cancel"
    Help,           // "&Help"
    OpenReadOnly,   // "Open as &read-only"
    FontName,       // "MS Sans Serif"
    // The file list's popup menu
    MenuView,
    MenuLargeIcons,
    MenuSmallIcons,
    MenuList,
    MenuDetails,
    MenuPaste,
    MenuNew,
    MenuFolder,
    MenuProperties,
    // Hints: the menu items' and the top row's
    HintView,
    HintLargeIcons,
    HintSmallIcons,
    HintList,       // also the long hint of the List button
    HintDetails,    // also the long hint of the Details button
    HintPaste,
    HintNew,
    HintFolder,
    HintProperties,
    HintShowDesktop,
    HintUpOneLevel,
    HintCreateNewFolder,
    HintShowTree,
    ShortHintList,
    ShortHintDetails,
    // Messages of the entry checks; %1 is the name or path
    MsgInvalidName,
    MsgSeveralFiles,
    MsgReadOnly,
    MsgReplace,
    MsgNotFound,
    MsgCreate,
    MsgTooLong,
};

// The text as the current translation gives it.
QString resText(ResText id);
// The English text, whatever the translation.
QString resSource(ResText id);

// Installs the Chinese texts when `locale` is Chinese, removes them otherwise. Answers whether
// they are installed. Call from the user-interface thread with the application object alive.
bool installTranslation(const QLocale& locale);
void removeTranslation();
// Installs them once per process when the system's locale is Chinese; never removes them, and
// later calls do nothing.
void ensureTranslation();

} // namespace filechooser
