// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcustomlistview.h"

#include "widgets/qvimageprovider.h"
#include "widgets/qvitemlook.h"

#include <QCollator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTreeView>

#include <algorithm>
#include <cmath>

// The Qt views behind the list hand their input to the list's hooks first, tell it when an
// editor closes, and repaint on focus changes (the selection's colours depend on the focus).
template <class Base>
class TQvCustomListView::ForwardingView : public Base {
public:
    // The owner becomes the view's Qt parent, so the view is a child widget of the list and is
    // destroyed with it.
    explicit ForwardingView(TQvCustomListView* owner)
        : Base(owner)
        , m_owner(owner)
    {
    }
    // scheduleDelayedItemsLayout is protected in QAbstractItemView; this exposes it to the list.
    // The layout runs later from the event loop, so several calls in a row cost one layout.
    void relayout() { this->scheduleDelayedItemsLayout(); }

protected:
    // Each hook returns true when the list has handled the event itself; only on false does the Qt
    // view's own behaviour run.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_owner->viewKeyPress(event))
            Base::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        if (!m_owner->viewWheel(event))
            Base::wheelEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!m_owner->viewDoubleClick(event))
            Base::mouseDoubleClickEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!m_owner->viewContextMenu(event))
            Base::contextMenuEvent(event);
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!m_owner->viewDragEnter(event))
            Base::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (!m_owner->viewDragMove(event))
            Base::dragMoveEvent(event);
    }
    void dragLeaveEvent(QDragLeaveEvent* event) override
    {
        if (!m_owner->viewDragLeave(event))
            Base::dragLeaveEvent(event);
    }
    void dropEvent(QDropEvent* event) override
    {
        if (!m_owner->viewDrop(event))
            Base::dropEvent(event);
    }
    void startDrag(Qt::DropActions actions) override
    {
        if (!m_owner->viewStartDrag(actions))
            Base::startDrag(actions);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The base closes the editor first, then the owner clears its edit state; editorClosed
        // ignores any editor that is not the current one.
        Base::closeEditor(editor, hint);
        m_owner->editorClosed(editor);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        Base::focusInEvent(event);
        // update() only schedules the repaint, and paintItem reads the view's hasFocus() when it
        // paints.
        this->viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        Base::focusOutEvent(event);
        this->viewport()->update();
    }

    // Not owned: the list is the view's parent and outlives it.
    TQvCustomListView* m_owner;
};

class TQvCustomListView::ListView : public ForwardingView<QListView> {
public:
    using ForwardingView::ForwardingView;
};

// The report: a table without tree decoration whose rows the list draws cell by cell, so no
// style paints selection or focus behind the list's own look.
class TQvCustomListView::ReportView : public ForwardingView<QTreeView> {
public:
    using ForwardingView::ForwardingView;

protected:
    // Sections are walked in visual order and mapped to logical columns, so dragged columns paint
    // where the header shows them. Each cell takes the row's y and height and its section's x and
    // width, and goes straight to that column's delegate, so the tree never paints a row
    // background or branch. A section wholly left or right of the viewport is skipped: one at x =
    // -50 with width 40 ends at -10 and is not drawn.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QHeaderView* h = header();
        const int width = viewport()->width();
        for (int visual = 0; visual < h->count(); ++visual) {
            const int logical = h->logicalIndex(visual);
            if (h->isSectionHidden(logical))
                continue;
            const int x = h->sectionViewportPosition(logical);
            const int w = h->sectionSize(logical);
            if (x + w <= 0 || x >= width)
                continue;
            QStyleOptionViewItem cell = option;
            cell.rect = QRect(x, option.rect.y(), w, option.rect.height());
            const QModelIndex cellIndex = index.siblingAtColumn(logical);
            itemDelegateForIndex(cellIndex)->paint(painter, cell, cellIndex);
        }
    }
};

// ---- pure geometry

int TQvCustomListView::rowHeight(int lineHeight)
{
    // The taller of the small image and a text line, plus 2 pixels: with a 20 px line taller than
    // the image, rows are 22 px.
    return std::max(TQvImageProvider::SmallSize, lineHeight) + 2;
}

QSize TQvCustomListView::iconCellSize(int lineHeight)
{
    // Fixed width; the height stacks the top margin, the big image, the gap, IconTextLines text
    // lines, the 2 px that itemGeometry adds to the label and 4 more.
    return QSize(IconCellWidth, qv::IconMargin + TQvImageProvider::NormalSize + IconLabelGap + IconTextLines * lineHeight + 2 + 4);
}

// Pure function of its arguments, shared by painting (paintItem) and editor placement
// (editorRect). It returns the icon, label (selection fill) and text rectangles, plus the text
// flags.
TQvCustomListView::ItemGeometry TQvCustomListView::itemGeometry(TViewStyle style, const QRect& cell, const QSize& textSize,
                                                                int column, Qt::Alignment alignment, bool rowSelect)
{
    ItemGeometry g;
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    // Report sub-columns have no icon. The text is inset by SubItemMargin on each side; the label
    // is empty, so nothing is filled, unless rows are selected whole. Text with no horizontal
    // alignment is set left, and it is always centred vertically on one line.
    if (style == vsReport && column > 0) {
        g.text = cell.adjusted(SubItemMargin, 0, -SubItemMargin, 0);
        g.label = rowSelect ? cell : QRect();
        g.textFlags = int((horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter) | Qt::TextSingleLine;
        return g;
    }
    if (style == vsIcon) {
        using namespace qv;
        const int big = TQvImageProvider::NormalSize;
        // The image is centred horizontally: were the cell 80 px and the image 32 px, it would
        // start 24 px in.
        g.icon = QRect(cell.left() + (cell.width() - big) / 2, cell.top() + IconMargin, big, big);
        // The label holds the text width, but never more than the cell minus margins and padding
        // on both sides, plus the padding back; it is then centred in the cell. Never negative,
        // even in a cell narrower than the margins.
        const int available = std::max(0, cell.width() - 2 * IconMargin - 2 * LabelPadding);
        const int labelWidth = std::min(textSize.width(), available) + 2 * LabelPadding;
        // QRect::bottom() is inclusive, so bottom() + 1 is the first row below the image. The
        // extra 2 px of height give 1 px above and below the text, which the text rectangle takes
        // off again.
        g.label = QRect(cell.left() + (cell.width() - labelWidth) / 2, g.icon.bottom() + 1 + IconLabelGap, labelWidth,
                        textSize.height() + 2);
        g.text = g.label.adjusted(LabelPadding, 1, -LabelPadding, -1);
        g.textFlags = int(Qt::AlignHCenter | Qt::AlignTop) | Qt::TextWordWrap;
        return g;
    }
    // Small-icon, list and the report's first column share qv::smallItemGeometry. With whole-row
    // selection in the report, the label is stretched to the cell's right edge so the fill meets
    // the next column's.
    g = qv::smallItemGeometry(cell, textSize.width());
    if (rowSelect && style == vsReport)
        g.label.setRight(cell.right());
    return g;
}

// ---- construction

TQvCustomListView::TQvCustomListView(QWidget* parent)
    : QWidget(parent)
    , m_model(new TQvListModel(this, this))
    , m_listView(new ListView(this))
    , m_reportView(new ReportView(this))
    , m_header(new TQvListHeader(m_reportView))
{
    // The frame pixels left around the views by layoutViews are filled with the Base colour.
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The model calls this before an item goes, so the list can drop every pointer it keeps to it.
    m_model->setDeletionHook([this](TQvListItem* item) { itemDeleted(item); });

    m_reportView->setHeader(m_header);
    // Setting a header makes it follow the tree's sorting switch; sections are clicked all the same.
    m_header->setSectionsClickable(true);
    // These turn the tree into a flat table: no branch indent and no expanding, and equal row
    // heights so it can skip measuring each row.
    m_reportView->setRootIsDecorated(false);
    m_reportView->setItemsExpandable(false);
    m_reportView->setUniformRowHeights(true);
    m_reportView->setIndentation(0);
    m_reportView->setAllColumnsShowFocus(true);

    // Both views are set up alike; only one is shown at a time.
    for (QAbstractItemView* view : itemViews()) {
        view->setFrameShape(QFrame::NoFrame);
        view->setModel(m_model);
        // One selection model for both views; the ones setModel() made go.
        QItemSelectionModel* own = view->selectionModel();
        view->setSelectionModel(m_model->selectionModel());
        delete own;
        // Each view gets its own delegate that calls back into the list for painting, sizes and
        // editing.
        view->setItemDelegate(new TQvItemDelegate(this, view));
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Must match the triggers setReadOnly(false) restores.
        view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        view->setTextElideMode(Qt::ElideRight);
        // An index that maps to no item emits nothing.
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (TQvListItem* item = m_model->itemAt(index))
                emit itemDoubleClicked(item);
        });
    }
    m_listView->setSpacing(0);
    // SinglePass lays out every item at once, which makes itemSize's cost matter; textWidth may
    // estimate there for that reason.
    m_listView->setLayoutMode(QListView::SinglePass);
    applySelectionMode();
    // Starts on the list view with the report hidden; setViewStyle swaps which one is shown and
    // which one is the focus proxy.
    configureListView();
    m_reportView->hide();
    setFocusProxy(m_listView);

    connect(m_model->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit selectionChanged(); });
    connect(m_model->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { emit itemFocusChanged(m_model->itemAt(current)); });
    connect(m_model, &TQvListModel::captionsChanged, this, [this] {
        // The icon grid has fixed cells, so a caption change moves nothing there. The other list
        // styles place items by text width and must be laid out again.
        if (m_listStyle != vsIcon)
            m_listView->relayout();
    });
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) { columnClicked(column); });
    // The new width is written into the model's column, so columns() reflects the header.
    // columnResized is emitted even for a section beyond the model's columns.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < columnCount()) {
            Column value = columns().at(column);
            value.width = width;
            m_model->setColumn(column, value);
        }
        emit columnResized(column, width);
    });
}

TQvCustomListView::~TQvCustomListView()
{
    // Items still held die with the model; the owner's hooks are gone by now.
    m_model->setDeletionHook(nullptr);
    // The editor's destroyed handler would otherwise call editorClosed on this half-destroyed list
    // when the views delete their children.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
}

QList<QAbstractItemView*> TQvCustomListView::itemViews() const
{
    // The list view comes first, then the report.
    return {m_listView, m_reportView};
}

// The view now on screen: the list view serves the icon, small-icon and list styles.
QAbstractItemView* TQvCustomListView::itemView() const
{
    if (m_viewStyle == vsReport)
        return m_reportView;
    return m_listView;
}

void TQvCustomListView::layoutViews()
{
    // Both views get the same rectangle, 1 px inside the frame that paintEvent draws, so the
    // hidden view is already sized when it is shown.
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    m_listView->setGeometry(inside);
    m_reportView->setGeometry(inside);
}

void TQvCustomListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void TQvCustomListView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only the frame is painted here; the views cover everything inside it.
    qv::drawFlatFrame(painter, rect(), palette());
}

void TQvCustomListView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fontChanged();
    else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
}

void TQvCustomListView::fontChanged()
{
    // Cached advances and text widths belong to the old font. Resetting a width to -1 marks it as
    // unknown, and the icon grid size depends on the line height, so the list is configured again
    // before both views are laid out.
    m_advances.clear();
    for (int i = 0; i < count(); ++i) {
        item(i)->m_textWidth = -1;
        item(i)->m_textWidthExact = false;
    }
    configureListView();
    m_listView->relayout();
    m_reportView->relayout();
}

// ---- items

TQvListItem* TQvCustomListView::addItem(const QString& caption, int imageIndex)
{
    // Appends, since count() is one past the last index.
    return insertItem(count(), caption, imageIndex);
}

TQvListItem* TQvCustomListView::insertItem(int index, const QString& caption, int imageIndex)
{
    // The item is filled before the model announces it, so it costs no repaint of its own.
    m_model->beginUpdate();
    // The beginUpdate/endUpdate pair brackets setting the caption and image, as the comment above
    // says.
    TQvListItem* item = m_model->insert(index);
    item->setCaption(caption);
    item->setImageIndex(imageIndex);
    m_model->endUpdate();
    return item;
}

void TQvCustomListView::itemDeleted(TQvListItem* item)
{
    // Raw pointers to the item are cleared before anyone hears of the deletion. commitEdit relies
    // on m_editItem going null here to notice an item deleted by its hook.
    if (item == m_editItem)
        m_editItem = nullptr;
    if (item == m_dropTarget)
        m_dropTarget = nullptr;
    if (item == m_scrollAnchor)
        m_scrollAnchor = nullptr;
    deletingItem(item);
}

void TQvCustomListView::deletingItem(TQvListItem* item)
{
    emit itemDeleting(item);
}

void TQvCustomListView::fetchItem(TQvListItem* item)
{
    // Called once per item, from paintItem the first time the item is drawn.
    if (m_onFetchItem)
        m_onFetchItem(item);
}

// ---- selection

TQvListItem* TQvCustomListView::selected() const
{
    const QList<TQvListItem*> items = selectedItems();
    // Null when nothing is selected.
    return items.isEmpty() ? nullptr : items.first();
}

void TQvCustomListView::selectAll()
{
    m_model->flushAppended();
    // Does nothing in single selection or on an empty list. Otherwise the range runs from the
    // first cell to the last column of the last row.
    if (!m_multiSelect || m_model->rowCount() == 0)
        return;
    const QModelIndex first = m_model->index(0, 0);
    const QModelIndex last = m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1);
    m_model->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
}

void TQvCustomListView::clearSelection()
{
    m_model->selectionModel()->clearSelection();
}

void TQvCustomListView::setMultiSelect(bool on)
{
    // No work when the value does not change; otherwise both views are updated.
    if (m_multiSelect == on)
        return;
    m_multiSelect = on;
    applySelectionMode();
}

void TQvCustomListView::applySelectionMode()
{
    for (QAbstractItemView* view : itemViews())
        view->setSelectionMode(m_multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TQvCustomListView::setHideSelection(bool on)
{
    if (m_hideSelection == on)
        return;
    m_hideSelection = on;
    // Only the visible view repaints now; paintItem reads m_hideSelection, so the hidden view
    // picks it up when next painted.
    itemView()->viewport()->update();
}

void TQvCustomListView::setRowSelect(bool on)
{
    if (m_rowSelect == on)
        return;
    m_rowSelect = on;
    // Row selection only affects report drawing (itemGeometry and paintItem use it only for report
    // cells), so only the report repaints.
    m_reportView->viewport()->update();
}

void TQvCustomListView::setDropTarget(TQvListItem* item)
{
    if (m_dropTarget == item)
        return;
    // itemDeleted clears this pointer if the item goes.
    m_dropTarget = item;
    itemView()->viewport()->update();
}

// ---- views

void TQvCustomListView::configureListView()
{
    // The line height sets the icon grid. Icon mode is a static grid of uniform cells filled left
    // to right. Small icon fills rows left to right with no grid. List (and report, which the list
    // view never shows) fills top-to-bottom columns. All styles wrap and are laid out again on
    // resize.
    const int line = fontMetrics().height();
    QListView* view = m_listView;
    switch (m_listStyle) {
    case vsIcon:
        view->setViewMode(QListView::IconMode);
        view->setMovement(QListView::Static);
        view->setFlow(QListView::LeftToRight);
        view->setGridSize(iconCellSize(line));
        view->setUniformItemSizes(true);
        break;
    case vsSmallIcon:
        view->setViewMode(QListView::ListMode);
        view->setFlow(QListView::LeftToRight);
        view->setGridSize(QSize());
        view->setUniformItemSizes(false);
        break;
    case vsList:
    case vsReport:
        view->setViewMode(QListView::ListMode);
        view->setFlow(QListView::TopToBottom);
        view->setGridSize(QSize());
        view->setUniformItemSizes(false);
        break;
    }
    view->setMovement(QListView::Static);
    view->setWrapping(true);
    view->setResizeMode(QListView::Adjust);
    view->setSpacing(0);
}

void TQvCustomListView::setViewStyle(TViewStyle style)
{
    if (m_viewStyle == style)
        return;
    // The editor belongs to the view being hidden, so it is closed first.
    if (isEditing())
        endEdit();
    QAbstractItemView* before = itemView();
    // The item to keep in sight: the one kept through the last switch while it is still
    // shown (so going back and forth returns to the same place), else the first one shown.
    const TQvListItem* anchor = m_scrollAnchor && isShown(m_scrollAnchor) ? m_scrollAnchor : topItem();
    // Focus is only moved to the new view if the old one had it.
    const bool hadFocus = before->hasFocus();

    m_viewStyle = style;
    // Report leaves m_listStyle alone, so the list view keeps its last style. Icon → report → icon
    // finds the list view just as it was left.
    if (style != vsReport && style != m_listStyle) {
        m_listStyle = style;
        configureListView();
    }
    QAbstractItemView* after = itemView();
    if (after != before) {
        setFocusProxy(after);
        after->show();
        before->hide();
    }
    if (hadFocus)
        after->setFocus(Qt::OtherFocusReason);
    // Kept for the next switch.
    m_scrollAnchor = anchor;
    if (anchor)
        scrollItemToStart(anchor);
    emit viewStyleChanged(style);
}

bool TQvCustomListView::isShown(const TQvListItem* item) const
{
    // Partial overlap with the viewport counts as shown; items outside the model do not.
    const QModelIndex index = m_model->indexOf(item);
    if (!index.isValid())
        return false;
    QAbstractItemView* view = itemView();
    return view->visualRect(index).intersects(view->viewport()->rect());
}

TQvListItem* TQvCustomListView::topItem() const
{
    QAbstractItemView* view = itemView();
    const QRect area = view->viewport()->rect();
    // Null when the top-left corner is over empty space.
    if (m_viewStyle == vsReport)
        return m_model->itemAt(view->indexAt(QPoint(0, 0)));
    // Items lie in index order along the flow, so the first one that meets the viewport is
    // the one at its start.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (view->visualRect(m_model->index(row, 0)).intersects(area))
            return m_model->item(row);
    return nullptr;
}

void TQvCustomListView::scrollItemToStart(const TQvListItem* item)
{
    const QModelIndex index = m_model->indexOf(item);
    if (!index.isValid())
        return;
    // The report just scrolls the item's row to the top.
    if (m_viewStyle == vsReport) {
        m_reportView->scrollTo(index, QAbstractItemView::PositionAtTop);
        return;
    }
    // visualRect is relative to the viewport, so adding its offset to the scroll value brings the
    // item to the viewport's start. At a value of 100, an item 240 px in gives 340; the scroll bar
    // clamps the result at its range. List style flows in columns and scrolls sideways, while the
    // other styles scroll down.
    const QRect r = m_listView->visualRect(index);
    if (m_viewStyle == vsList)
        m_listView->horizontalScrollBar()->setValue(m_listView->horizontalScrollBar()->value() + r.left());
    else
        m_listView->verticalScrollBar()->setValue(m_listView->verticalScrollBar()->value() + r.top());
}

void TQvCustomListView::scrollToItem(const TQvListItem* item)
{
    const QModelIndex index = m_model->indexOf(item);
    // Scrolls only as far as needed to show the item.
    if (index.isValid())
        itemView()->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void TQvCustomListView::scrollToTopLeft()
{
    QAbstractItemView* view = itemView();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
}

QRect TQvCustomListView::itemRect(const TQvListItem* item) const
{
    const QModelIndex index = m_model->indexOf(item);
    if (!index.isValid())
        return {};
    QAbstractItemView* view = itemView();
    const QRect r = view->visualRect(index);
    if (!r.isValid())
        return {};
    // Returned in the list's own coordinates, which differ from the viewport's by the frame and,
    // in the report, the header. Empty for items not in the model or with no visual rect.
    return r.translated(view->viewport()->mapTo(this, QPoint(0, 0)));
}

TQvListItem* TQvCustomListView::itemAt(const QPoint& pos) const
{
    QAbstractItemView* view = itemView();
    // pos is in the list's coordinates; null over empty space or outside the items.
    return m_model->itemAt(view->indexAt(view->viewport()->mapFrom(this, pos)));
}

// ---- columns

void TQvCustomListView::setColumns(const QList<Column>& columns)
{
    // The model gets the columns first, so the header has the sections to resize. Each resize that
    // changes a width goes through the sectionResized handler, which stores it and emits
    // columnResized.
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        m_header->resizeSection(i, columns.at(i).width);
}

void TQvCustomListView::addColumn(const QString& caption, int width, Qt::Alignment alignment)
{
    QList<Column> all = columns();
    // The whole list is set again, so every column's width is applied anew.
    all.append(Column{caption, width, alignment});
    setColumns(all);
}

int TQvCustomListView::columnWidth(int column) const
{
    // The header's live width; 0 for a column out of range.
    return column >= 0 && column < columnCount() ? m_header->sectionSize(column) : 0;
}

void TQvCustomListView::setColumnWidth(int column, int width)
{
    if (column >= 0 && column < columnCount())
        m_header->resizeSection(column, width);
}

void TQvCustomListView::columnClicked(int column)
{
    emit columnClick(column);
}

void TQvCustomListView::setImages(TQvImageProvider* images)
{
    if (m_images == images)
        return;
    m_images = images;
    itemView()->viewport()->update();
}

// ---- sorting

void TQvCustomListView::customSort(const Compare& compare)
{
    // A given comparator is used as it is. Otherwise captions are compared case-insensitively by
    // QCollator, which returns a negative, zero or positive result.
    if (compare) {
        m_model->sort(compare);
        return;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_model->sort([&collator](const TQvListItem* a, const TQvListItem* b) { return collator.compare(a->caption(), b->caption()); });
}

void TQvCustomListView::alphaSort()
{
    customSort(nullptr);
}

// ---- in-place edit

void TQvCustomListView::setReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    // The model's editable flag and the views' edit triggers are kept in step; the triggers match
    // those set in the constructor.
    m_model->setEditable(!on);
    const auto triggers = on ? QAbstractItemView::NoEditTriggers : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed;
    for (QAbstractItemView* view : itemViews())
        view->setEditTriggers(triggers);
}

bool TQvCustomListView::editItem(TQvListItem* item)
{
    // Null items, items of another model, and any item while the list is read-only are refused.
    if (!item || item->model() != m_model || m_readOnly)
        return false;
    if (isEditing())
        endEdit();
    m_model->flushAppended();
    const QModelIndex index = m_model->indexOf(item);
    if (!index.isValid())
        return false;
    QAbstractItemView* view = itemView();
    view->scrollTo(index);
    // The view may decline to open an editor. Success means editorCreated has recorded this very
    // item as being edited.
    view->edit(index);
    return isEditing() && m_editItem == item;
}

void TQvCustomListView::endEdit(bool cancel)
{
    // Does nothing when no edit is open.
    if (m_editor && m_editDelegate)
        m_editDelegate->finishEdit(m_editor, cancel);
}

bool TQvCustomListView::canEdit(TQvListItem* item)
{
    // Without a hook every item may be edited.
    return m_onEditing ? m_onEditing(item) : true;
}

QString TQvCustomListView::itemEditText(TQvListItem* item) const
{
    return item->caption();
}

bool TQvCustomListView::acceptEdit(TQvListItem* item, QString& text)
{
    // The hook gets the text by reference, so it can change the caption that is stored as well as
    // veto it.
    return m_onEdited ? m_onEdited(item, text) : true;
}

void TQvCustomListView::cancelledEdit(TQvListItem* item)
{
    emit editCancelled(item);
}

bool TQvCustomListView::mayEdit(const QModelIndex& index)
{
    TQvListItem* item = m_model->itemAt(index);
    // Only column 0, and never while another editor is open.
    return item && !m_readOnly && !isEditing() && index.column() == 0 && canEdit(item);
}

QString TQvCustomListView::editorText(const QModelIndex& index) const
{
    TQvListItem* item = m_model->itemAt(index);
    return item ? itemEditText(item) : QString();
}

void TQvCustomListView::editorCreated(TQvItemDelegate* delegate, QWidget* editor, const QModelIndex& index)
{
    m_editor = editor;
    m_editDelegate = delegate;
    m_editItem = m_model->itemAt(index);
    m_editCommitted = false;
    // An editor can also go without being closed (its item removed, the list reset).
    connect(editor, &QObject::destroyed, this, [this, editor] { editorClosed(editor); });
}

void TQvCustomListView::commitEdit(QWidget* editor, const QModelIndex&, const QString& text)
{
    // Only the current editor counts, and it commits at most once.
    if (editor != m_editor || m_editCommitted)
        return;
    m_editCommitted = true;
    TQvListItem* item = m_editItem;
    if (!item)
        return;
    QString caption = text;
    // The hook may delete the item, which clears m_editItem through itemDeleted; that is what the
    // check below detects.
    const bool take = acceptEdit(item, caption);
    if (m_editItem != item) // deleted by the hook
        return;
    if (take) {
        item->setCaption(caption);
        emit itemEdited(item);
    }
}

void TQvCustomListView::editorClosed(QWidget* editor)
{
    // Both closeEditor and the destroyed signal can lead here. The disconnect and the
    // current-editor check make the second call do nothing.
    if (editor != m_editor)
        return;
    disconnect(editor, &QObject::destroyed, this, nullptr);
    TQvListItem* item = m_editItem;
    // An editor that closes without a commit counts as cancelled. The state is cleared before the
    // notice, so a handler can start a new edit.
    const bool cancelled = !m_editCommitted;
    m_editor = nullptr;
    m_editDelegate = nullptr;
    m_editItem = nullptr;
    m_editCommitted = false;
    if (cancelled && item)
        cancelledEdit(item);
}

// ---- drawing and sizes

// Shaping every caption of a big folder costs more than the rest of showing it. Captions of
// simple characters (Latin, Greek, Cyrillic, no combining marks) past the first screenful are
// estimated from cached character advances; kerning and ligatures put an estimate a few pixels
// off, and drawing an item measures it exactly and lays the list out again when it was.
bool TQvCustomListView::estimateWidth(const QString& text, int& width) const
{
    // One cached advance per code unit below 0x0530, allocated on first use and filled lazily (-1
    // means not measured yet). Surrogates and anything above that value make the estimate fail.
    constexpr char16_t simpleEnd = 0x0530;
    if (m_advances.empty())
        m_advances.assign(simpleEnd, -1.0f);
    const QFontMetricsF fm(font());
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= simpleEnd || c.isMark())
            return false;
        float& advance = m_advances[u];
        if (advance < 0)
            advance = float(fm.horizontalAdvance(c));
        sum += advance;
    }
    // The sum is rounded up: advances of 6.5, 6.5 and 3.2 give 17.
    width = int(std::ceil(sum));
    return true;
}

int TQvCustomListView::textWidth(TQvListItem* item, bool exact) const
{
    // A cached width is reused when it is exact or when an estimate will do. An estimate does not
    // satisfy an exact request, so it is measured again.
    if (item->m_textWidth >= 0 && (item->m_textWidthExact || !exact))
        return item->m_textWidth;
    int width = 0;
    // Items below ExactlyMeasured are always measured exactly, as is any caption the estimate
    // cannot handle. Only an exact measurement sets the exact flag.
    if (exact || item->index() < ExactlyMeasured || !estimateWidth(item->caption(), width)) {
        width = qv::textWidth(font(), item->caption());
        item->m_textWidthExact = true;
    }
    item->m_textWidth = width;
    return width;
}

TQvCustomListView::TViewStyle TQvCustomListView::styleOf(const QWidget* view) const
{
    if (view == m_reportView)
        return vsReport;
    if (view == m_listView)
        return m_listStyle;
    // Falls back to the current style for a widget that is neither view, such as a null one.
    return m_viewStyle;
}

void TQvCustomListView::relayoutSoon(TViewStyle style)
{
    // Not now: the list is being painted, and a layout inside its paint would move what it
    // is drawing. Only the small-icon and list views place items by their widths.
    if (m_relayoutPending || style == vsIcon || style == vsReport)
        return;
    // The flag folds many mismatches found in one paint into a single queued layout.
    m_relayoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_relayoutPending = false;
            m_listView->relayout();
        },
        Qt::QueuedConnection);
}

QSize TQvCustomListView::textSize(TViewStyle style, TQvListItem* item, int column, int cellWidth) const
{
    const QFontMetrics fm = fontMetrics();
    // Sub-items are measured exactly every time and never cached.
    if (column > 0)
        return QSize(qv::textWidth(font(), item->subItem(column - 1)), fm.height());
    if (style != vsIcon) {
        const bool estimated = item->m_textWidth >= 0 && !item->m_textWidthExact;
        const int before = item->m_textWidth;
        const int width = textWidth(item, true);
        // A cached estimate that the exact measurement contradicts means the item was placed with
        // the wrong width.
        if (estimated && width != before)
            const_cast<TQvCustomListView*>(this)->relayoutSoon(style);
        return QSize(width, fm.height());
    }
    // Icon captions wrap anywhere within the label's inner width (at least 1 px) and are capped at
    // IconTextLines lines, matching what wrapLines draws.
    const int available = std::max(1, cellWidth - 2 * qv::IconMargin - 2 * qv::LabelPadding);
    const QRect wrapped = fm.boundingRect(QRect(0, 0, available, IconTextLines * fm.height()),
                                          int(Qt::AlignHCenter | Qt::AlignTop) | Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                          item->caption());
    return QSize(std::min(wrapped.width(), available), std::min(wrapped.height(), IconTextLines * fm.height()));
}

QSize TQvCustomListView::itemSize(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int line = fontMetrics().height();
    // Icon cells are all the grid size.
    if (styleOf(option.widget) == vsIcon)
        return iconCellSize(line);
    TQvListItem* item = m_model->itemAt(index);
    // An estimate is accepted here, since layout asks for every item's size; painting measures
    // exactly later. Column 0 adds the small icon, margins, gap and padding, while sub-items add
    // SubItemMargin on each side.
    const int text = item ? (index.column() == 0 ? textWidth(item, false) : qv::textWidth(font(), item->subItem(index.column() - 1))) : 0;
    const int lead = index.column() == 0 ? 2 * qv::IconMargin + TQvImageProvider::SmallSize + qv::LabelGap + 2 * qv::LabelPadding
                                         : 2 * SubItemMargin;
    return QSize(lead + text, rowHeight(line));
}

namespace {

// Lays `text` out in at most `lines` lines of `width`, the last one cut short with an ellipsis
// when the text goes on.
QStringList wrapLines(const QString& text, const QFont& font, int width, int lines)
{
    QStringList result;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Stops early when the text runs out. On the last allowed line, if text remains, the rest is
    // elided from that line's start instead of being cut at the wrap.
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (i == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            result.append(QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        // Trimming drops the spaces left at wrap points.
        result.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return result;
}

} // namespace

void TQvCustomListView::paintItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TQvListItem* item = m_model->itemAt(index);
    if (!item)
        return;
    // The fetch hook runs before any of the item's fields are read, so it can fill them in first.
    if (!item->m_fetched) {
        item->m_fetched = true;
        const_cast<TQvCustomListView*>(this)->fetchItem(item);
    }
    const TViewStyle style = styleOf(option.widget);
    const int column = style == vsReport ? index.column() : 0;
    const QModelIndex first = index.siblingAtColumn(0);
    qv::ItemState state;
    // Selection is read from column 0 and "current" is compared by row, so every cell of a row
    // shows the same state.
    state.selected = m_model->selectionModel()->isSelected(first);
    state.current = m_model->selectionModel()->currentIndex().row() == index.row();
    state.viewFocused = option.widget && option.widget->hasFocus();
    state.hideSelection = m_hideSelection;
    state.dropTarget = item == m_dropTarget;
    state.cut = item->cut();
    state.enabled = isEnabled();
    const qv::ItemColors colors = qv::itemColors(state, palette());

    Qt::Alignment alignment = Qt::AlignLeft;
    // Without columns (the list styles) the alignment stays left.
    if (column < columnCount())
        alignment = columns().at(column).alignment;
    // In non-icon styles this measures exactly and may schedule a relayout.
    const QSize text = textSize(style, item, column, option.rect.width());
    const ItemGeometry g = itemGeometry(style, option.rect, text, column, alignment, m_rowSelect);

    painter->save();
    if (!g.icon.isEmpty() && m_images)
        m_images->draw(*painter, g.icon, item->imageIndex(), item->overlayIndex(), colors.iconOpacity);
    // Sub-items show the selection only when whole rows are selected.
    const bool marked = column == 0 || m_rowSelect;
    if (marked && colors.background.isValid() && !g.label.isEmpty())
        painter->fillRect(g.label, colors.background);
    // Unmarked sub-items take the text colour of a plain, unselected item.
    painter->setPen(marked ? colors.text : qv::itemColors(qv::ItemState{.enabled = state.enabled}, palette()).text);
    painter->setFont(font());
    const QString caption = column == 0 ? item->caption() : item->subItem(column - 1);
    if (style == vsIcon) {
        // Each wrapped line is drawn centred in its own line-high strip.
        const QStringList lines = wrapLines(caption, font(), g.text.width(), IconTextLines);
        const int line = fontMetrics().height();
        for (int i = 0; i < lines.size(); ++i)
            painter->drawText(QRect(g.text.left(), g.text.top() + i * line, g.text.width(), line),
                              int(Qt::AlignHCenter | Qt::AlignTop) | Qt::TextSingleLine, lines.at(i));
    } else {
        painter->drawText(g.text, g.textFlags, fontMetrics().elidedText(caption, Qt::ElideRight, g.text.width()));
    }
    if (colors.focusMark && column == 0)
        qv::drawFocusMark(*painter, g.label, colors.text);
    painter->restore();
}

QRect TQvCustomListView::editorRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TQvListItem* item = m_model->itemAt(index);
    if (!item)
        return {};
    const TViewStyle style = styleOf(option.widget);
    const QSize text = textSize(style, item, 0, option.rect.width());
    const ItemGeometry g = itemGeometry(style, option.rect, text, 0, Qt::AlignLeft, false);
    const int line = fontMetrics().height();
    // In icon mode the editor spans the full cell width at the label's top, one line plus 6 px
    // high.
    if (style == vsIcon)
        return QRect(option.rect.left(), g.label.top(), option.rect.width(), line + 6);
    const int viewportWidth = option.widget ? static_cast<const QAbstractItemView*>(option.widget)->viewport()->width() : 0;
    // Otherwise it starts at the label and is either 3 line heights wider than the label or 8 line
    // heights wide, whichever is larger. The report runs to the cell's right edge instead. Either
    // way it is clipped to the viewport and is never narrower than one line height. With a 16 px
    // line and a 50 px label at x 40, the right edge is 167, or 149 in a 150 px viewport.
    int right = g.label.left() + std::max(g.label.width() + 3 * line, 8 * line) - 1;
    if (style == vsReport)
        right = option.rect.right();
    if (viewportWidth > 0)
        right = std::min(right, viewportWidth - 1);
    return QRect(QPoint(g.label.left(), option.rect.top()), QPoint(std::max(right, g.label.left() + line), option.rect.bottom()));
}
