// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QObject>
#include <QTimer>

class QMimeData;

namespace ss {
struct ClipboardBlock;
}

// Offers what the spreadsheet server copies on the desktop clipboard too, as tab-separated
// text and as an HTML table, so that a block copied by a run can be pasted into other programs.
// A run copies hundreds of thousands of blocks; the desktop clipboard gets the newest one at
// most a few times a second, and always the last one once the copying stops.
class ClipboardMirror : public QObject {
    Q_OBJECT
public:
    explicit ClipboardMirror(QObject* parent = nullptr);
    ~ClipboardMirror() override;

    // The desktop form of a block: text/plain (tab-separated) and text/html.
    static QMimeData* toMimeData(const ss::ClipboardBlock& block);

private:
    void publish();

    QTimer m_timer;
};
