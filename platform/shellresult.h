// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace platform {

// Result codes of the shell layer, shaped as the callers expect them: zero and small positive
// values succeed, negative values fail. A failure that comes from a system call carries its errno,
// so the text shown to the user is the system's own message for it.
using HResult = std::int32_t;

inline constexpr HResult kSOk = 0;
inline constexpr HResult kSFalse = 1; // success, but nothing more (end of an enumeration)
inline constexpr HResult kEFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kEInvalidArg = static_cast<HResult>(0x80070057u);
inline constexpr HResult kENotImpl = static_cast<HResult>(0x80004001u);
inline constexpr HResult kENoInterface = static_cast<HResult>(0x80004002u);

inline constexpr bool succeeded(HResult r) { return r >= 0; }
inline constexpr bool failed(HResult r) { return r < 0; }

// The failure code for an errno value, and back (0 when the code does not come from errno).
HResult hresultFromErrno(int error);
int errnoFromHResult(HResult r);
// "The name already exists": the code creating a folder gets for a name that is taken.
HResult alreadyExistsResult();

// The message a user reads for a code: the system's text for an errno code.
QString resultText(HResult r);

// Success code of a comparison: the signed 16-bit order in the low word.
inline constexpr HResult makeCompareResult(int order)
{
    return static_cast<HResult>(static_cast<std::uint16_t>(static_cast<std::int16_t>(order < 0 ? -1 : order > 0 ? 1 : 0)));
}
inline constexpr int compareResultValue(HResult r) { return static_cast<std::int16_t>(r & 0xFFFF); }

// The error the shell layer raises where its callers expect an exception: the code and its text.
class ShellError : public std::runtime_error {
public:
    explicit ShellError(HResult code);
    ShellError(HResult code, const QString& message);
    HResult code() const { return m_code; }

private:
    HResult m_code;
};

} // namespace platform
