// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QGroupBox>

// Group box of the program's forms: a flat frame with the caption cut into its top line.
class TQvGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TQvGroupBox(QWidget* parent = nullptr);
};
