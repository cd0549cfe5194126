// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QLineEdit>

// Single-line edit. With ctl3D() on it has the platform's sunken frame; with it off its border
// is one flat one-pixel line in the palette's shadow colour around a background of the base
// colour, and the text sits inside that line.
class TQvEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQvEdit(QWidget* parent = nullptr);
    ~TQvEdit() override;

    bool ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool on);

    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_ctl3D = true;
};
