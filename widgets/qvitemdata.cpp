// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvitemdata.h"

TQvItemData::~TQvItemData() = default;
