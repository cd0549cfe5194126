// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvlistitem.h"

#include <QAbstractItemModel>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class QItemSelectionModel;

// The items of a TQvCustomListView as one flat Qt item model (a row per item, a column per
// report column) with the one selection model that every view of the list shares.
//
// Update brackets: between beginUpdate() and the matching endUpdate() items appended at the
// end are not announced one by one; the bracket's end announces them in one insertion, or in
// one model reset when the list was empty or was cleared inside the bracket. Changes of item
// texts and images inside a bracket repaint once, at its end. Removing an announced item is
// told at once (views keep their selection and scroll position through it). Selection and
// focus asked for while a reset is open are applied when it closes.
//
// Everything runs on the user-interface thread.
class TQvListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using Compare = std::function<int(const TQvListItem*, const TQvListItem*)>;

    struct Column {
        QString caption;
        int width = 50;
        Qt::Alignment alignment = Qt::AlignLeft;
        friend bool operator==(const Column&, const Column&) = default;
    };

    explicit TQvListModel(TQvCustomListView* view = nullptr, QObject* parent = nullptr);
    ~TQvListModel() override;

    TQvCustomListView* listView() const { return m_view; }
    QItemSelectionModel* selectionModel() const { return m_selection; }

    int count() const { return int(m_items.size()); }
    TQvListItem* item(int row) const;
    // Appends an item.
    TQvListItem* add();
    // Inserts an item at `row` (clamped to the list).
    TQvListItem* insert(int row);
    // Deletes an item: the deletion hook runs, then the item and its data are destroyed.
    void remove(TQvListItem* item);
    // Deletes several items, told to the views as one removal per run of neighbours.
    void remove(const QList<TQvListItem*>& items);
    void clear();

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }
    bool isResetOpen() const { return m_resetOpen; }
    // Announces the items appended in the bracket so far (needed before a view can show,
    // select or edit one of them); nothing while a reset is open.
    void flushAppended();

    // Stable sort by `compare` (negative: first before second). Selection and focus stay on
    // their items.
    void sort(const Compare& compare);

    const QList<Column>& columns() const { return m_columns; }
    void setColumns(const QList<Column>& columns);
    void setColumn(int column, const Column& value);

    QModelIndex indexOf(const TQvListItem* item, int column = 0) const;
    TQvListItem* itemAt(const QModelIndex& index) const;

    bool isSelected(const TQvListItem* item) const;
    void setSelected(TQvListItem* item, bool selected);
    QList<TQvListItem*> selectedItems() const;
    int selectedCount() const;
    TQvListItem* currentItem() const;
    // Moves the focus mark (null removes it); the selection stays as it is.
    void setCurrentItem(TQvListItem* item);

    // Runs for each item just before it is destroyed.
    void setDeletionHook(std::function<void(TQvListItem*)> hook) { m_deletionHook = std::move(hook); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    bool isEditable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }

signals:
    // Captions changed (after a bracket: once, with every changed item in it).
    void captionsChanged();

private:
    friend class TQvListItem;
    void itemChanged(TQvListItem* item, bool captionChanged);
    void renumber(int from);
    void destroy(TQvListItem* item);
    void applyDeferredSelection();

    TQvCustomListView* m_view;
    QItemSelectionModel* m_selection;
    std::vector<std::unique_ptr<TQvListItem>> m_items;
    QList<Column> m_columns;
    std::function<void(TQvListItem*)> m_deletionHook;
    bool m_editable = true;

    int m_updateCount = 0;
    // Rows the views know of; items past it were appended inside the bracket.
    int m_announced = 0;
    bool m_resetOpen = false;
    int m_dirtyFirst = -1;
    int m_dirtyLast = -1;
    bool m_captionsDirty = false;
    // Selection and focus asked for while a reset is open.
    std::vector<std::pair<TQvListItem*, bool>> m_deferredSelection;
    TQvListItem* m_deferredCurrent = nullptr;
    bool m_deferredCurrentSet = false;
};
