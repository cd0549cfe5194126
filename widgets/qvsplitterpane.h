// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvcustompanel.h"

class TQvSplitter;

// One of the two panes of a TQvSplitter, created and owned by it: a panel without border that
// holds child controls and takes no focus. A child shown while the pane is hidden asks the
// splitter to show the pane (TQvSplitter::showControl).
class TQvSplitterPane : public TQvCustomPanel {
    Q_OBJECT
public:
    explicit TQvSplitterPane(TQvSplitter* splitter);
    ~TQvSplitterPane() override;

    TQvSplitter* splitter() const { return m_splitter; }

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQvSplitter* m_splitter;
};
