// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/progressbar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

TProgressBar::TProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void TProgressBar::paintEvent(QPaintEvent* event)
{
    if (maximum() != minimum()) {
        QProgressBar::paintEvent(event);
        return;
    }
    // A range of 0 to 0 would show the style's busy animation; the bar is empty instead.
    QPainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.minimum = 0;
    option.maximum = 1;
    option.progress = 0;
    style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
}
