// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/shellfolder.h"

#include <cstring>

namespace platform {

void setStrRetAnsi(StrRet& ret, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    int n = std::min<int>(bytes.size(), sizeof ret.cStr - 1);
    // Never cut a UTF-8 sequence in two: step back over continuation bytes.
    if (n < bytes.size())
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(ret.cStr, bytes.constData(), n);
    ret.cStr[n] = 0;
    ret.type = StrRet::Type::Ansi;
}

HResult ShellFolder::createDetails(std::shared_ptr<ShellDetails>& result)
{
    result.reset();
    return kENoInterface;
}

} // namespace platform
