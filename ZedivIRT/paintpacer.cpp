// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT/paintpacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

PaintPacer::PaintPacer(QWidget* window, int intervalMs)
    : QObject(window)
    , m_window(window)
    , m_interval(intervalMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PaintPacer::flush);
}

PaintPacer::~PaintPacer()
{
    if (m_active)
        m_window->removeEventFilter(this);
}

void PaintPacer::start()
{
    if (m_active)
        return;
    m_active = true;
    m_held = false;
    m_paints = 0;
    m_paintNanos = 0;
    m_lastPaintMs = 0;
    m_sincePaint.invalidate();
    m_window->installEventFilter(this);
}

void PaintPacer::flush()
{
    m_timer.stop();
    if (m_held)
        paintNow();
}

void PaintPacer::stop()
{
    if (!m_active)
        return;
    flush();
    m_active = false;
    m_window->removeEventFilter(this);
}

void PaintPacer::paintNow()
{
    m_held = false;
    m_painting = true;
    if (m_beforePaint)
        m_beforePaint();
    QElapsedTimer cost;
    cost.start();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
    m_paintNanos += cost.nsecsElapsed();
    m_lastPaintMs = cost.elapsed();
    m_painting = false;
    ++m_paints;
    m_sincePaint.start();
}

bool PaintPacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_painting)
        return QObject::eventFilter(watched, event);
    // Where a repaint costs more than a few milliseconds (a slow or busy machine), the pace
    // drops with it, so that painting never takes more than about a third of the time.
    const qint64 interval = std::max<qint64>(m_interval, 2 * m_lastPaintMs);
    const qint64 since = m_sincePaint.isValid() ? m_sincePaint.elapsed() : interval;
    if (since >= interval) {
        m_timer.stop();
        paintNow(); // the window paints as asked, timed
        return true;
    }
    // Too soon: what is dirty stays dirty and is painted when the interval is over.
    m_held = true;
    if (!m_timer.isActive())
        m_timer.start(int(interval - since));
    return true;
}
