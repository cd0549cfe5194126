// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvitemdelegate.h"
#include "widgets/qvitemlook.h"
#include "widgets/qvlistheader.h"
#include "widgets/qvlistmodel.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractItemView;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class TQvImageProvider;

// The list view of the control set, which the file list derives from. It shows the items of
// one TQvListModel in four views: large icons in a grid (vsIcon), small icons in rows
// (vsSmallIcon), small icons in columns that scroll sideways (vsList) and a table with a
// column header (vsReport). Behind them are one item model and one selection model shared by
// two Qt views, a QListView for the first three and a QTreeView for the report, so switching
// views keeps selection, focus mark and the items in sight, and an item costs no widget.
//
// Look: a flat one-pixel frame around a base-coloured area; items drawn by itemGeometry() and
// qv::itemColors() (the selected caption highlighted, the focus mark dotted round it, cut
// items with a ghosted icon); images from a TQvImageProvider the view does not own.
//
// Items: add them between beginUpdate() and endUpdate() to have them announced at once (one
// model reset when the list was empty or cleared in the bracket). The owner hangs its own data
// on items (TQvListItem::setData), completes an item when it is first drawn (fetchItem), sorts
// with its own comparison (customSort), and decides about in-place edits: canEdit() may refuse
// to start one, acceptEdit() gets the new text and says whether the item takes it.
//
// The events of the Qt view that shows the items (keys, wheel, double click, context menu,
// drag and drop) go first to the view*() hooks; a hook that returns true has handled the event
// and the Qt view's own handling is skipped.
class TQvCustomListView : public QWidget, private TQvItemDelegate::Host {
    Q_OBJECT
public:
    enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
    Q_ENUM(TViewStyle)
    using Compare = TQvListModel::Compare;
    using Column = TQvListModel::Column;

    // Geometry of the icon view and the report's sub-items, in pixels; small items are placed
    // by qv::smallItemGeometry().
    static constexpr int IconLabelGap = 3;    // between a large icon and its caption's box
    static constexpr int SubItemMargin = 6;   // either side of a report sub-item's text
    static constexpr int IconCellWidth = 76;  // grid cell of the icon view
    static constexpr int IconTextLines = 2;   // caption lines under a large icon
    // Items up to this index get their captions measured exactly before the first layout; the
    // widths of later ones are estimated until they are first drawn.
    static constexpr int ExactlyMeasured = 1000;

    using ItemGeometry = qv::ItemGeometry;
    // Pure placement of an item in its cell. `textSize` is the caption's size: its width in one
    // line, or its wrapped size in the icon view. `column` is the report column (0 elsewhere).
    static ItemGeometry itemGeometry(TViewStyle style, const QRect& cell, const QSize& textSize, int column,
                                     Qt::Alignment alignment, bool rowSelect);
    // Height of a row of small items (small icons, list, report) for a font line height.
    static int rowHeight(int lineHeight);
    // Grid cell of the icon view for a font line height.
    static QSize iconCellSize(int lineHeight);

    explicit TQvCustomListView(QWidget* parent = nullptr);
    ~TQvCustomListView() override;

    // Items.
    TQvListModel* items() const { return m_model; }
    int count() const { return m_model->count(); }
    TQvListItem* item(int index) const { return m_model->item(index); }
    TQvListItem* addItem(const QString& caption = {}, int imageIndex = -1);
    TQvListItem* insertItem(int index, const QString& caption = {}, int imageIndex = -1);
    void deleteItem(TQvListItem* item) { m_model->remove(item); }
    void deleteItems(const QList<TQvListItem*>& items) { m_model->remove(items); }
    void clear() { m_model->clear(); }
    void beginUpdate() { m_model->beginUpdate(); }
    void endUpdate() { m_model->endUpdate(); }

    // Selection and focus mark.
    TQvListItem* selected() const;
    QList<TQvListItem*> selectedItems() const { return m_model->selectedItems(); }
    int selCount() const { return m_model->selectedCount(); }
    void selectAll();
    void clearSelection();
    TQvListItem* itemFocused() const { return m_model->currentItem(); }
    void setItemFocused(TQvListItem* item) { m_model->setCurrentItem(item); }
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    bool hideSelection() const { return m_hideSelection; }
    void setHideSelection(bool on);
    bool rowSelect() const { return m_rowSelect; }
    void setRowSelect(bool on);
    // The item drawn as the target of a drag in progress; null for none.
    TQvListItem* dropTarget() const { return m_dropTarget; }
    void setDropTarget(TQvListItem* item);

    // Views and scrolling.
    TViewStyle viewStyle() const { return m_viewStyle; }
    void setViewStyle(TViewStyle style);
    // The Qt view now showing the items, and both views.
    QAbstractItemView* itemView() const;
    QList<QAbstractItemView*> itemViews() const;
    // The first item (lowest index) that can be seen; null when none.
    TQvListItem* topItem() const;
    void scrollToItem(const TQvListItem* item);
    void scrollToTopLeft();
    // Item rectangle and hit test, in this widget's coordinates.
    QRect itemRect(const TQvListItem* item) const;
    TQvListItem* itemAt(const QPoint& pos) const;

    // Report columns.
    int columnCount() const { return int(m_model->columns().size()); }
    const QList<Column>& columns() const { return m_model->columns(); }
    void setColumns(const QList<Column>& columns);
    void addColumn(const QString& caption, int width, Qt::Alignment alignment = Qt::AlignLeft);
    void clearColumns() { setColumns({}); }
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    TQvListHeader* header() const { return m_header; }
    TQvListHeader::THeaderSortDisplayMode headerSortDisplayMode() const { return m_header->sortDisplayMode(); }
    void setHeaderSortDisplayMode(TQvListHeader::THeaderSortDisplayMode mode) { m_header->setSortDisplayMode(mode); }
    // The column whose header carries the sort mark (-1: none) and its direction.
    void setSortMark(int column, Qt::SortOrder order) { m_header->setSortMark(column, order); }
    void clearSortMark() { m_header->clearSortMark(); }

    // Images, not owned.
    TQvImageProvider* images() const { return m_images; }
    void setImages(TQvImageProvider* images);

    // Sorting: by `compare` (negative: the first goes first), stable; alphaSort() orders by
    // caption, without regard to case, as the locale sorts.
    void customSort(const Compare& compare);
    void alphaSort();

    // In-place edit of a caption.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    bool editItem(TQvListItem* item);
    bool isEditing() const { return m_editor != nullptr && m_editItem != nullptr; }
    TQvListItem* editingItem() const { return m_editItem; }
    // Ends a running edit: commits its text, or throws it away with `cancel`.
    void endEdit(bool cancel = false);

    // Hooks for owners that do not derive (an empty hook is skipped).
    void setOnEditing(std::function<bool(TQvListItem*)> hook) { m_onEditing = std::move(hook); }
    void setOnEdited(std::function<bool(TQvListItem*, QString&)> hook) { m_onEdited = std::move(hook); }
    void setOnFetchItem(std::function<void(TQvListItem*)> hook) { m_onFetchItem = std::move(hook); }

signals:
    void selectionChanged();
    void itemFocusChanged(TQvListItem* item);
    void columnClick(int column);
    void columnResized(int column, int width);
    void itemEdited(TQvListItem* item);
    void editCancelled(TQvListItem* item);
    // Just before an item and its data are destroyed.
    void itemDeleting(TQvListItem* item);
    void itemDoubleClicked(TQvListItem* item);
    void viewStyleChanged(TViewStyle style);

protected:
    // May an in-place edit of `item` start? The default asks the editing hook.
    virtual bool canEdit(TQvListItem* item);
    // The text the editor starts with; the caption by default.
    virtual QString itemEditText(TQvListItem* item) const;
    // The edit ended with `text`, which may be changed; true lets the item take it as its
    // caption. The default asks the edited hook, else accepts.
    virtual bool acceptEdit(TQvListItem* item, QString& text);
    // The edit ended without a text (Esc, or the item went away).
    virtual void cancelledEdit(TQvListItem* item);
    // Runs once per item before it is first drawn, to complete it (its image, say).
    virtual void fetchItem(TQvListItem* item);
    virtual void deletingItem(TQvListItem* item);
    virtual void columnClicked(int column);

    virtual bool viewKeyPress(QKeyEvent*) { return false; }
    virtual bool viewWheel(QWheelEvent*) { return false; }
    virtual bool viewDoubleClick(QMouseEvent*) { return false; }
    virtual bool viewContextMenu(QContextMenuEvent*) { return false; }
    virtual bool viewDragEnter(QDragEnterEvent*) { return false; }
    virtual bool viewDragMove(QDragMoveEvent*) { return false; }
    virtual bool viewDragLeave(QDragLeaveEvent*) { return false; }
    virtual bool viewDrop(QDropEvent*) { return false; }
    virtual bool viewStartDrag(Qt::DropActions) { return false; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <class Base>
    class ForwardingView;
    class ListView;
    class ReportView;
    friend class TQvListItem;

    // TQvItemDelegate::Host
    void paintItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize itemSize(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect editorRect(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QString editorText(const QModelIndex& index) const override;
    bool mayEdit(const QModelIndex& index) override;
    void editorCreated(TQvItemDelegate* delegate, QWidget* editor, const QModelIndex& index) override;
    void commitEdit(QWidget* editor, const QModelIndex& index, const QString& text) override;
    void editorClosed(QWidget* editor);

    void configureListView();
    void applySelectionMode();
    void itemDeleted(TQvListItem* item);
    void fontChanged();
    // The caption's width: exact, or (with `exact` false) possibly an estimate.
    int textWidth(TQvListItem* item, bool exact) const;
    bool estimateWidth(const QString& text, int& width) const;
    void relayoutSoon(TViewStyle style);
    QSize textSize(TViewStyle style, TQvListItem* item, int column, int cellWidth) const;
    // The view style a Qt view of this list draws in.
    TViewStyle styleOf(const QWidget* view) const;
    bool isShown(const TQvListItem* item) const;
    void scrollItemToStart(const TQvListItem* item);
    void layoutViews();

    TQvListModel* m_model;
    ListView* m_listView;
    ReportView* m_reportView;
    TQvListHeader* m_header;
    TQvImageProvider* m_images = nullptr;

    TViewStyle m_viewStyle = vsIcon;
    // What the QListView is set up for (the last view other than the report).
    TViewStyle m_listStyle = vsIcon;
    bool m_multiSelect = false;
    bool m_hideSelection = true;
    bool m_rowSelect = false;
    bool m_readOnly = false;
    TQvListItem* m_dropTarget = nullptr;
    // The item kept in sight through the last switch of views.
    const TQvListItem* m_scrollAnchor = nullptr;
    // Advances of the characters an estimate may use (-1: not yet looked up), in the font.
    mutable std::vector<float> m_advances;
    bool m_relayoutPending = false;

    QWidget* m_editor = nullptr;
    TQvItemDelegate* m_editDelegate = nullptr;
    TQvListItem* m_editItem = nullptr;
    bool m_editCommitted = false;

    std::function<bool(TQvListItem*)> m_onEditing;
    std::function<bool(TQvListItem*, QString&)> m_onEdited;
    std::function<void(TQvListItem*)> m_onFetchItem;
};
