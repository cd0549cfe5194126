// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/shellresult.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// A facility of our own marks errno codes; the low word holds the errno value.
constexpr std::uint32_t kErrnoFacility = 0x80FE0000u;
}

// Values outside 1 to 0xFFFF do not fit the low word and become kEFail. Example: ENOENT (2) gives
// 0x80FE0002, which is negative as an int32, so failed() is true.
HResult hresultFromErrno(int error)
{
    if (error <= 0 || error > 0xFFFF)
        return kEFail;
    return static_cast<HResult>(kErrnoFacility | static_cast<std::uint32_t>(error));
}

int errnoFromHResult(HResult r)
{
    const auto u = static_cast<std::uint32_t>(r);
    // Zero for any code outside the errno facility; hresultFromErrno never stores zero, so a
    // nonzero result always means an errno code.
    return (u & 0xFFFF0000u) == kErrnoFacility ? static_cast<int>(u & 0xFFFFu) : 0;
}

HResult alreadyExistsResult() { return hresultFromErrno(EEXIST); }

QString resultText(HResult r)
{
    // Errno codes get the system's strerror text, decoded from the local 8-bit encoding.
    if (const int e = errnoFromHResult(r))
        return QString::fromLocal8Bit(std::strerror(e));
    switch (r) {
    case kSOk:
    case kSFalse:
        return QStringLiteral("The operation completed successfully.");
    case kEInvalidArg:
        return QStringLiteral("The parameter is incorrect.");
    case kENotImpl:
        return QStringLiteral("Not implemented.");
    case kENoInterface:
        return QStringLiteral("No such interface supported.");
    default:
        return QStringLiteral("Unspecified error");
    }
}

ShellError::ShellError(HResult code)
    : ShellError(code, resultText(code))
{
}

ShellError::ShellError(HResult code, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{
}

} // namespace platform
