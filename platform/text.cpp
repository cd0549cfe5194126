// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/text.h"

#include "platform/trim.h"

namespace platform {

QString trimControls(const QString& text)
{
    const auto [first, last] = trimBounds(text, [](QChar c) { return isControlOrBlank(c.unicode()); });
    return text.mid(qsizetype(first), qsizetype(last - first));
}

} // namespace platform
