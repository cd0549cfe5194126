// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/inierror.h"

#include "platform/systemerror.h"

namespace platform {

namespace {

// Builds the message from the error kind, the path and the reason text for err. Chinese gets its
// own wording; every other language uses the English one.
std::string text(IniError::Kind kind, const std::string& path, int err, Language language)
{
    const std::string why = reasonText(err, language);
    if (language == Language::Chinese)
        return (kind == IniError::Kind::Read ? "无法读取设置文件“" : "无法写入设置文件“") + path + "”：" + why;
    return (kind == IniError::Kind::Read ? "Unable to read " : "Unable to write to ") + path + ": " + why;
}

} // namespace

// what() is fixed at construction in English; describe() rebuilds the text from the stored fields
// for another language.
IniError::IniError(Kind kind, std::string path, int err)
    : std::runtime_error(text(kind, path, err, Language::English))
    , m_kind(kind)
    , m_path(std::move(path))
    , m_err(err)
{
}

std::string describe(const IniError& error, Language language)
{
    return text(error.kind(), error.path(), error.systemError(), language);
}

} // namespace platform
