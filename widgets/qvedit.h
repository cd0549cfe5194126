// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QLineEdit>

// Single-line edit. With ctl3D off its border is one flat one-pixel line.
class TQvEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQvEdit(QWidget* parent = nullptr);

    bool ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool on);

private:
    bool m_ctl3D = true;
};
