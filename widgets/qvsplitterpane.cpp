// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvsplitterpane.h"

#include "widgets/qvsplitter.h"

#include <QChildEvent>

TQvSplitterPane::TQvSplitterPane(TQvSplitter* splitter)
    : TQvCustomPanel(splitter)
    , m_splitter(splitter)
{
    setFocusPolicy(Qt::NoFocus);
}

TQvSplitterPane::~TQvSplitterPane() = default;

void TQvSplitterPane::childEvent(QChildEvent* event)
{
    // Children may not be fully built yet when added; the filter only looks at event types.
    if (event->type() == QEvent::ChildAdded)
        event->child()->installEventFilter(this);
    else if (event->type() == QEvent::ChildRemoved)
        event->child()->removeEventFilter(this);
    TQvCustomPanel::childEvent(event);
}

bool TQvSplitterPane::eventFilter(QObject* watched, QEvent* event)
{
    // A control shown in a hidden pane would stay unseen; the pane comes along with it.
    if (event->type() == QEvent::ShowToParent && isHidden() && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->parentWidget() == this)
        m_splitter->showControl(static_cast<QWidget*>(watched));
    return TQvCustomPanel::eventFilter(watched, event);
}
