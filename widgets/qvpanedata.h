// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QColor>

class TQvSplitter;
class TQvSplitterPane;

// One pane of a splitter as its properties see it: whether the pane shows, its colour and its
// border band. Owned by the splitter; valid as long as the splitter lives. Hiding a pane lets
// the other fill the splitter; showing it lays both out again with the stored position.
class TQvPaneData {
public:
    TQvPaneData(TQvSplitter* splitter, TQvSplitterPane* pane);

    TQvSplitterPane* pane() const { return m_pane; }
    bool visible() const;
    void setVisible(bool visible);
    QColor color() const;
    void setColor(const QColor& color);
    int borderWidth() const;
    void setBorderWidth(int width);

private:
    TQvSplitter* m_splitter;
    TQvSplitterPane* m_pane;
};
