// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class QWidget;

namespace platform {

// The flags, attribute bits and small records of the shell layer's folder interfaces.

// Enumeration flags.
inline constexpr std::uint32_t SHCONTF_FOLDERS = 0x20;
inline constexpr std::uint32_t SHCONTF_NONFOLDERS = 0x40;
inline constexpr std::uint32_t SHCONTF_INCLUDEHIDDEN = 0x80;

// Attribute bits.
inline constexpr std::uint32_t SFGAO_CANCOPY = 0x00000001;
inline constexpr std::uint32_t SFGAO_CANMOVE = 0x00000002;
inline constexpr std::uint32_t SFGAO_CANLINK = 0x00000004;
inline constexpr std::uint32_t SFGAO_CANRENAME = 0x00000010;
inline constexpr std::uint32_t SFGAO_CANDELETE = 0x00000020;
inline constexpr std::uint32_t SFGAO_HASPROPSHEET = 0x00000040;
inline constexpr std::uint32_t SFGAO_DROPTARGET = 0x00000100;
inline constexpr std::uint32_t SFGAO_LINK = 0x00010000;
inline constexpr std::uint32_t SFGAO_SHARE = 0x00020000;
inline constexpr std::uint32_t SFGAO_READONLY = 0x00040000;
inline constexpr std::uint32_t SFGAO_HIDDEN = 0x00080000;
inline constexpr std::uint32_t SFGAO_STREAM = 0x00400000;
inline constexpr std::uint32_t SFGAO_VALIDATE = 0x01000000;
inline constexpr std::uint32_t SFGAO_REMOVABLE = 0x02000000;
inline constexpr std::uint32_t SFGAO_FILESYSANCESTOR = 0x10000000;
inline constexpr std::uint32_t SFGAO_FOLDER = 0x20000000;
inline constexpr std::uint32_t SFGAO_FILESYSTEM = 0x40000000;
inline constexpr std::uint32_t SFGAO_HASSUBFOLDER = 0x80000000;

// Display-name kinds.
inline constexpr std::uint32_t SHGDN_NORMAL = 0x0000;
inline constexpr std::uint32_t SHGDN_INFOLDER = 0x0001;
inline constexpr std::uint32_t SHGDN_FOREDITING = 0x1000;
inline constexpr std::uint32_t SHGDN_FORADDRESSBAR = 0x4000;
inline constexpr std::uint32_t SHGDN_FORPARSING = 0x8000;

// Context-menu flags and command-string kinds.
inline constexpr std::uint32_t CMF_NORMAL = 0x00;
inline constexpr std::uint32_t CMF_DEFAULTONLY = 0x01;
inline constexpr std::uint32_t CMF_EXPLORE = 0x04;
inline constexpr std::uint32_t CMF_CANRENAME = 0x10;
inline constexpr std::uint32_t GCS_VERBA = 0x0;
inline constexpr std::uint32_t GCS_HELPTEXTA = 0x1;

// Drop effects and the key state of a drag.
inline constexpr std::uint32_t DROPEFFECT_NONE = 0;
inline constexpr std::uint32_t DROPEFFECT_COPY = 1;
inline constexpr std::uint32_t DROPEFFECT_MOVE = 2;
inline constexpr std::uint32_t DROPEFFECT_LINK = 4;
inline constexpr std::uint32_t MK_SHIFT = 0x04;
inline constexpr std::uint32_t MK_CONTROL = 0x08;

// Column state of the details.
inline constexpr std::uint32_t SHCOLSTATE_ONBYDEFAULT = 0x10;

// A returned name: wide text, an offset into the item's own bytes (8-bit text), or an 8-bit
// buffer of 260 bytes. A caller may preset `type` to Ansi to ask for the buffer form.
struct StrRet {
    enum class Type { Wide, Offset, Ansi };
    Type type = Type::Wide;
    QString wide;
    std::uint32_t offset = 0;
    char cStr[260] = {};
};

// Fills the 8-bit buffer form with UTF-8 text, cut at a whole character.
void setStrRetAnsi(StrRet& ret, const QString& text);

// One column of the details, or one item's text in it.
struct ShellDetail {
    enum Align { Left = 0, Right = 1, Center = 2 };
    int fmt = Left;
    int cxChar = 0; // width in average characters
    StrRet str;
};

// Invocation of a context-menu command: by offset, or by verb when `verb` is not empty.
struct InvokeCommandInfo {
    int offset = 0;
    QByteArray verb;
    int showCmd = 1; // SW_SHOWNORMAL
    QWidget* owner = nullptr;
};

} // namespace platform
