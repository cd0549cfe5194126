// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/outputerror.h"

#include "platform/systemerror.h"

namespace platform {

namespace {

// Builds the message for a kind in the given language; the path is inserted verbatim, and only
// CannotWrite adds the system reason from reasonText in the same language.
std::string text(OutputError::Kind kind, const std::string& path, int err, Language language)
{
    using Kind = OutputError::Kind;
    // Any language other than Chinese falls through to the English texts below.
    if (language == Language::Chinese) {
        switch (kind) {
        case Kind::Exists: return "“" + path + "”已存在，没有替换它";
        case Kind::NotRegularFile: return "“" + path + "”不是普通文件（是文件夹、设备、管道或套接字），不能写入";
        case Kind::SalaryWorkbook: return "输出会替换工资表本身（" + path + "），工资表不会被改写。请换一个文件名";
        case Kind::OpenWorkbook: return "“" + path + "”是打开的源文件，不会被改写。请换一个文件名";
        case Kind::CannotWrite: return "无法写入“" + path + "”：" + reasonText(err, language);
        }
    }
    switch (kind) {
    case Kind::Exists: return path + " exists";
    case Kind::NotRegularFile:
        return path + " is not a regular file (a folder, a device, a pipe or a socket); nothing was written";
    case Kind::SalaryWorkbook: return "the output would replace the salary workbook itself (" + path + ")";
    case Kind::OpenWorkbook: return path + " is the workbook shown and is never written; choose another name";
    case Kind::CannotWrite: return path + ": cannot be written (" + reasonText(err, language) + ")";
    }
    // Reached only when kind holds a value outside the enumerators; the bare path is then the
    // whole message.
    return path;
}

} // namespace

// The base what() is built in English from the path before it is moved into m_path; describe()
// rebuilds the text for another language from the stored kind, path and error.
OutputError::OutputError(Kind kind, std::string path, int err)
    : std::runtime_error(text(kind, path, err, Language::English))
    , m_kind(kind)
    , m_path(std::move(path))
    , m_err(err)
{
}

std::string describe(const OutputError& error, Language language)
{
    return text(error.kind(), error.path(), error.systemError(), language);
}

} // namespace platform
