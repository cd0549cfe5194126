// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// Lets a window's screen follow a long piece of work at the display's pace. While started, the
// window repaints at most once per interval, or once per twice the cost of the last repaint
// where that is longer (a slow or busy machine), so painting stays a small part of the work. A
// repaint asked for sooner is held back and made when the interval has passed (from the event
// loop, so also inside a nested modal loop), or at once by flush(). Widgets keep taking their state as often as the work sets it; only painting
// is paced. On a window that Qt composites through OpenGL (the help pane's browser makes it one)
// every repaint costs a composite of the whole window, so a run that repainted after every strip
// spent most of its time there.
//
// Every repaint of the window's widgets reaches the window as one update request, posted or
// sent; the pacer watches the window for them. Call on the user-interface thread.
class PaintPacer : public QObject {
    Q_OBJECT
public:
    explicit PaintPacer(QWidget* window, int intervalMs = 33);
    ~PaintPacer() override;

    // Runs before every repaint the pacer lets through or makes (e.g. to size a label to the
    // text it was given since the last one).
    void setBeforePaint(std::function<void()> hook) { m_beforePaint = std::move(hook); }

    void start();
    // Paints what was held back, now.
    void flush();
    // Paints what was held back and stops pacing.
    void stop();

    bool active() const { return m_active; }
    // Repaints let through or made while started, for the benchmarks and tests.
    int paints() const { return m_paints; }
    // Time spent in those repaints.
    qint64 paintNanoseconds() const { return m_paintNanos; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintNow();

    QWidget* m_window;
    int m_interval;
    QElapsedTimer m_sincePaint;
    QTimer m_timer;
    std::function<void()> m_beforePaint;
    bool m_active = false;
    bool m_held = false;
    bool m_painting = false;
    int m_paints = 0;
    qint64 m_paintNanos = 0;
    qint64 m_lastPaintMs = 0;
};
