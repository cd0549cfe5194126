// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "qvedit.h"

TQvEdit::TQvEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void TQvEdit::setCtl3D(bool on)
{
    if (m_ctl3D == on)
        return;
    m_ctl3D = on;
    setStyleSheet(on ? QString() : QStringLiteral("TQvEdit { border: 1px solid palette(shadow); background: palette(base); }"));
}
