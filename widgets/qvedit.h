// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QLineEdit>

#include <optional>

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

    struct LookOption {
        QSize size;
        bool ctl3D = true;
        QColor base;   // the background
        QColor border;
    };
    // The flat look: the whole edit in the background colour under the text, a one-pixel
    // border line round it. With ctl3D the style draws the edit and this look is empty.
    struct Look {
        std::optional<QColor> background;
        QRect border;  // one-pixel outline; empty: none
        QColor borderColor;
    };
    static Look look(const LookOption& option);
    LookOption lookOption() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_ctl3D = true;
};
