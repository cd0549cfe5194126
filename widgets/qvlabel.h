// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QLabel>

// Text label. With autoSize (the default) every change of caption or font resizes it to the
// caption, keeping its left edge (its right edge when right-aligned); a label with a fixed size
// keeps it and clips its caption.
class TQvLabel : public QLabel {
    Q_OBJECT
public:
    explicit TQvLabel(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToCaption();

    bool m_autoSize = true;
};
