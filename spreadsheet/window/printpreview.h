// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QAbstractScrollArea>
#include <QDialog>

class QComboBox;
class QLabel;
class QCheckBox;

namespace sheetwindow {

class SheetPrint;
class SheetWindow;

// The pages of a print job one under the other, as they come out of the printer. Draws only
// the pages on screen, so a job of thousands of pages opens at once.
class PreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);

    // Not owned; null shows nothing.
    void setPrint(const SheetPrint* print);
    // Zoom: 1 is the paper's real size on a 96 dpi screen; 0 fits the page width.
    void setZoom(double zoom);
    double effectiveZoom() const;
    int currentPage() const; // from 0
    void showPage(int index);

signals:
    void currentPageChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSizePx() const;
    void updateScrollBars();

    const SheetPrint* m_print = nullptr;
    double m_zoom = 0;
    int m_lastPage = -1;
};

// Print preview: the pages, page setup, the two options that change them most (fit to width
// and cut lines), and printing or PDF export of exactly what is shown.
class PrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreviewDialog(SheetWindow& window);

    PreviewView* view() const { return m_view; }
    // Builds the pages again after the window's print settings changed.
    void refresh();

private:
    SheetWindow& m_window;
    PreviewView* m_view;
    QLabel* m_pageLabel;
    QComboBox* m_zoom;
    QCheckBox* m_fit;
    QCheckBox* m_cut;
};

} // namespace sheetwindow
