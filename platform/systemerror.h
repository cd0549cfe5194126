// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/language.h"

#include <string>

namespace platform {

// Why a file operation failed, from its errno, as a clerk reads it: "permission denied" or
// "没有权限". Unknown causes fall back to the C library's own text.
std::string reasonText(int err, Language language);

} // namespace platform
