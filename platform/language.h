// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstdlib>
#include <string_view>

namespace platform {

// The language a message is made in. Errors carry a kind and their facts; the text is made at
// the edge: the windows speak Chinese, the command-line tool follows the locale.
enum class Language { Chinese, English };

// The locale's language for messages, as the C library chooses it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set decides; Chinese when it names zh (zh_CN.UTF-8, zh_TW),
// English otherwise.
inline Language localeLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::string_view(value).starts_with("zh") ? Language::Chinese : Language::English;
    }
    return Language::English;
}

} // namespace platform
