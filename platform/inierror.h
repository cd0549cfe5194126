// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/language.h"

#include <stdexcept>
#include <string>

namespace platform {

// A settings file that cannot be read or written: its path and the system's reason (errno).
// what() is the English text; describe() makes it in either language.
class IniError : public std::runtime_error {
public:
    enum class Kind { Read, Write };
    IniError(Kind kind, std::string path, int err);

    Kind kind() const { return m_kind; }
    const std::string& path() const { return m_path; }
    int systemError() const { return m_err; }

private:
    Kind m_kind;
    std::string m_path;
    int m_err;
};

// "Unable to read PATH: permission denied"; "无法读取设置文件“PATH”：没有权限".
class IniReadError : public IniError {
public:
    IniReadError(std::string path, int err) : IniError(Kind::Read, std::move(path), err) {}
};

// "Unable to write to PATH: permission denied"; "无法写入设置文件“PATH”：没有权限".
class IniWriteError : public IniError {
public:
    IniWriteError(std::string path, int err) : IniError(Kind::Write, std::move(path), err) {}
};

std::string describe(const IniError& error, Language language);

} // namespace platform
