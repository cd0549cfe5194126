// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvpanedata.h"

#include "widgets/qvsplitter.h"
#include "widgets/qvsplitterpane.h"

TQvPaneData::TQvPaneData(TQvSplitter* splitter, TQvSplitterPane* pane)
    : m_splitter(splitter)
    , m_pane(pane)
{
}

bool TQvPaneData::visible() const
{
    // isHidden reflects the pane's own hidden state, not whether its parent shows.
    return !m_pane->isHidden();
}

void TQvPaneData::setVisible(bool visible)
{
    // No change means no relayout of the splitter.
    if (this->visible() == visible)
        return;
    m_pane->setVisible(visible);
    // The splitter lays both panes out again, so the other pane fills the space or shares it
    // again.
    m_splitter->paneVisibilityChanged();
}

QColor TQvPaneData::color() const
{
    return m_pane->color();
}

void TQvPaneData::setColor(const QColor& color)
{
    m_pane->setColor(color);
}

int TQvPaneData::borderWidth() const
{
    return m_pane->borderWidth();
}

void TQvPaneData::setBorderWidth(int width)
{
    m_pane->setBorderWidth(width);
}
