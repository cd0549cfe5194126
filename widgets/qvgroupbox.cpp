// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "qvgroupbox.h"

TQvGroupBox::TQvGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
    setFlat(true);
}
