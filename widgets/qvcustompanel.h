// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// Plain container of the control set: filled with color() (the system button face unless one
// was set), with a blank band of borderWidth() pixels inside its edge that children placed by a
// layout keep clear of. Setting a colour also makes it the palette's window colour, so that
// children see it as their parent's background.
class TQvCustomPanel : public QWidget {
    Q_OBJECT
public:
    explicit TQvCustomPanel(QWidget* parent = nullptr);
    ~TQvCustomPanel() override;

    QColor color() const;
    void setColor(const QColor& color);
    void resetColor();
    int borderWidth() const { return m_borderWidth; }
    // Negative values become 0.
    void setBorderWidth(int width);
    // The panel less its border band, in its own coordinates.
    QRect clientRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_color;
    int m_borderWidth = 0;
};
