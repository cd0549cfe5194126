// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/printpreview.h"

#include "spreadsheet/window/sheetprint.h"
#include "spreadsheet/window/sheetwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace sheetwindow {

namespace {
// Spacing in viewport pixels: above the first page, between pages, and the minimum margin left and
// right of a page.
constexpr int kGap = 16; // between pages and around them
}

PreviewView::PreviewView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // paintEvent fills the whole viewport itself before drawing the pages, so nothing has to be
    // erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Dark);
}

void PreviewView::setPrint(const SheetPrint* print)
{
    m_print = print;
    updateScrollBars();
    viewport()->update();
}

// The current page is read before the zoom changes, because currentPage() depends on the page
// height at the old zoom. After the scroll ranges are rebuilt, showPage brings the same page back
// to the top.
void PreviewView::setZoom(double zoom)
{
    const int page = currentPage();
    m_zoom = zoom;
    updateScrollBars();
    showPage(page);
    viewport()->update();
}

// A positive m_zoom is used as is. A zero m_zoom means fit to width, which falls back to 1 when
// there is no print. Otherwise the paper width in points is turned into 96 dpi pixels (×96/72),
// and the zoom is the viewport width minus both gaps divided by that width, never below 0.1. For
// example, 595 pt is about 793 px; with an 900 px viewport the zoom is (900 − 32) / 793 ≈ 1.09.
double PreviewView::effectiveZoom() const
{
    if (m_zoom > 0 || !m_print)
        return m_zoom > 0 ? m_zoom : 1;
    const QSizeF pt = m_print->settings().pageLayout.fullRect(QPageLayout::Point).size();
    const double width = pt.width() * 96.0 / 72.0;
    return std::max(0.1, (viewport()->width() - 2 * kGap) / width);
}

// The size of the whole sheet of paper, margins included, in viewport pixels at the effective
// zoom; empty without a print.
QSizeF PreviewView::pageSizePx() const
{
    if (!m_print)
        return {};
    const QSizeF pt = m_print->settings().pageLayout.fullRect(QPageLayout::Point).size();
    return pt * (96.0 / 72.0) * effectiveZoom();
}

// The content height is every page plus its gap, plus one more gap at the bottom. For example, 3
// pages of 1000 px give 3 × 1016 + 16 = 3064 px; in an 800 px viewport the range is 0 to 2264. The
// cap keeps the value inside int for very long jobs.
void PreviewView::updateScrollBars()
{
    const QSizeF page = pageSizePx();
    const int pages = m_print ? m_print->pageCount() : 0;
    const double total = pages * (page.height() + kGap) + kGap;
    verticalScrollBar()->setRange(0, int(std::max(0.0, std::min(total - viewport()->height(), 2e9))));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setRange(0, int(std::max(0.0, page.width() + 2 * kGap - viewport()->width())));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

// The current page is the one whose slot holds the point one third of the way down the viewport,
// clamped to a valid index. With no pages it is 0.
int PreviewView::currentPage() const
{
    if (!m_print || m_print->pageCount() == 0)
        return 0;
    const double step = pageSizePx().height() + kGap;
    const int page = int((verticalScrollBar()->value() + viewport()->height() / 3) / step);
    return std::clamp(page, 0, m_print->pageCount() - 1);
}

// Puts the top of page `index`'s slot at the top of the viewport, so the page itself appears kGap
// below the edge.
void PreviewView::showPage(int index)
{
    const double step = pageSizePx().height() + kGap;
    verticalScrollBar()->setValue(int(index * step));
}

// Only pages from the first one touching the scroll position down to the first one below the
// viewport are painted. This keeps the cost of painting independent of the page count.
void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!m_print)
        return;
    const QSizeF page = pageSizePx();
    const double step = page.height() + kGap;
    const double top = verticalScrollBar()->value();
    const int first = int(top / step);
    const double k = 96.0 / 72.0 * effectiveZoom();
    const QMarginsF margins = m_print->settings().pageLayout.margins(QPageLayout::Point);
    // The paper is centred when it is narrower than the viewport, and otherwise sits kGap from the
    // left, shifted by the horizontal scroll.
    const double x0 = std::max<double>(kGap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    for (int i = std::max(0, first); i < m_print->pageCount(); ++i) {
        const double y = kGap + i * step - top;
        if (y > viewport()->height())
            break;
        const QRectF paper(x0, y, page.width(), page.height());
        // A translucent copy offset by 3 px, drawn under the white paper, gives it a drop shadow.
        p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
        p.fillRect(paper, Qt::white);
        p.save();
        p.setClipRect(paper);
        // paintPage puts its origin at the printable area's top-left corner and works in points.
        // The translation moves the origin past the margins, and the scale k turns points into
        // screen pixels.
        p.translate(paper.left() + margins.left() * k, paper.top() + margins.top() * k);
        p.scale(k, k);
        m_print->paintPage(p, i);
        p.restore();
    }
}

// The scroll ranges depend on the viewport size, and so does the fit-width zoom.
void PreviewView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The deltas are ignored: paintEvent works from the scroll bar values, so the whole viewport is
// repainted. The signal fires only when the page index changes; m_lastPage starts at −1, so the
// first scroll always reports.
void PreviewView::scrollContentsBy(int, int)
{
    viewport()->update();
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        emit currentPageChanged(page);
    }
}

PrintPreviewDialog::PrintPreviewDialog(SheetWindow& window)
    : QDialog(&window)
    , m_window(window)
{
    setWindowTitle(QStringLiteral("打印预览 - %1").arg(window.documentTitle()));
    resize(900, 1000);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    // The dialog closes only when the window reports that printing went ahead.
    bar->addAction(QStringLiteral("打印…"), this, [this] {
        if (m_window.print())
            accept();
    });
    bar->addAction(QStringLiteral("导出 PDF…"), this, [this] { m_window.exportPdfInteractive(); });
    bar->addAction(QStringLiteral("页面设置…"), this, [this] {
        if (m_window.pageSetup())
            refresh();
    });
    bar->addSeparator();
    m_fit = new QCheckBox(QStringLiteral("调整为一页宽"), bar);
    m_cut = new QCheckBox(QStringLiteral("裁剪虚线"), bar);
    bar->addWidget(m_fit);
    bar->addWidget(m_cut);
    // Each toggle copies the window's settings, overwrites the two options and hands them back,
    // then refresh picks up the rebuilt pages.
    auto apply = [this] {
        PrintSettings s = m_window.printSettings();
        s.fitToWidth = m_fit->isChecked();
        s.cutLines = m_cut->isChecked();
        m_window.setPrintSettings(s);
        refresh();
    };
    connect(m_fit, &QCheckBox::toggled, this, apply);
    connect(m_cut, &QCheckBox::toggled, this, apply);
    bar->addSeparator();
    m_zoom = new QComboBox(bar);
    // Item data is the zoom passed to setZoom: 0.0 selects fit to width, and the percentages
    // become factors (150 → 1.5).
    m_zoom->addItem(QStringLiteral("适合宽度"), 0.0);
    for (int z : {50, 75, 100, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    bar->addWidget(m_zoom);
    m_pageLabel = new QLabel(bar);
    bar->addSeparator();
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &QDialog::reject);
    layout->addWidget(bar);

    m_view = new PreviewView(this);
    layout->addWidget(m_view, 1);
    connect(m_zoom, &QComboBox::currentIndexChanged, this,
            [this] { m_view->setZoom(m_zoom->currentData().toDouble()); });
    // Page changes while scrolling only need the label updated, which refresh does.
    connect(m_view, &PreviewView::currentPageChanged, this, [this](int) { refresh(); });
    refresh();
}

// Syncs the checkboxes, the view and the page label with the window's current print and settings.
void PrintPreviewDialog::refresh()
{
    const SheetPrint* print = m_window.currentPrint();
    const PrintSettings s = m_window.printSettings();
    {
        // Blocking the signals keeps setChecked from firing toggled and running apply again.
        const QSignalBlocker b1(m_fit), b2(m_cut);
        m_fit->setChecked(s.fitToWidth);
        m_cut->setChecked(s.cutLines);
    }
    // The last pointer passed is kept as a dynamic property. setPrint runs only when the window
    // hands out a different SheetPrint.
    if (m_view->property("print").value<const void*>() != print) {
        m_view->setProperty("print", QVariant::fromValue<const void*>(print));
        m_view->setPrint(print);
    }
    const int pages = print ? print->pageCount() : 0;
    // With no pages, the print may be null, so its scale is read only in the other branch. The
    // page number is shown from 1, and the scale is shown as a rounded percentage.
    m_pageLabel->setText(pages == 0 ? QStringLiteral("没有可打印的内容")
                                    : QStringLiteral("第 %1 页，共 %2 页  缩放 %3%")
                                          .arg(m_view->currentPage() + 1)
                                          .arg(pages)
                                          .arg(int(std::lround(print->scale() * 100))));
}

} // namespace sheetwindow
