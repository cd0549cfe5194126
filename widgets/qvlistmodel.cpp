// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvlistmodel.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <set>

// The selection model is built on this model and parented to it, so it is deleted with the model.
TQvListModel::TQvListModel(TQvCustomListView* view, QObject* parent)
    : QAbstractItemModel(parent)
    , m_view(view)
    , m_selection(new QItemSelectionModel(this, this))
{
}

// Items still held go with the model, their data objects with them; no hook runs, as the
// owner is already being destroyed.
TQvListModel::~TQvListModel() = default;

TQvListItem* TQvListModel::item(int row) const
{
    // Out-of-range rows, negative or at count() and above, give null rather than touching the
    // vector.
    return row >= 0 && row < count() ? m_items[size_t(row)].get() : nullptr;
}

TQvListItem* TQvListModel::add()
{
    return insert(count());
}

TQvListItem* TQvListModel::insert(int row)
{
    // Clamping example: with 5 items, insert(-3) inserts at 0 and insert(9) appends at 5.
    row = std::clamp(row, 0, count());
    auto owned = std::unique_ptr<TQvListItem>(new TQvListItem(this));
    TQvListItem* item = owned.get();
    // Appends inside a bracket, and any insertion while a reset is open, stay silent: m_announced
    // is left behind and the bracket's end tells the views. An insertion in the middle inside a
    // bracket shifts known rows, so it takes the announced path below.
    if (m_resetOpen || (m_updateCount > 0 && row == count())) {
        // Announced with the bracket's end.
        m_items.insert(m_items.begin() + row, std::move(owned));
        renumber(row);
        return item;
    }
    // Earlier silent appends are announced first, so the row numbers the views know match m_items
    // before beginInsertRows names this row.
    flushAppended();
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(m_items.begin() + row, std::move(owned));
    renumber(row);
    ++m_announced;
    endInsertRows();
    return item;
}

void TQvListModel::destroy(TQvListItem* item)
{
    // The hook runs while the item still exists, so it can still read the item's data and row.
    if (m_deletionHook)
        m_deletionHook(item);
    // Deferred requests naming this item are dropped, so applying them when the reset closes never
    // reaches a destroyed item.
    std::erase_if(m_deferredSelection, [item](const auto& entry) { return entry.first == item; });
    if (m_deferredCurrent == item)
        m_deferredCurrent = nullptr;
}

void TQvListModel::remove(TQvListItem* item)
{
    if (!item || item->m_model != this)
        return;
    remove(QList<TQvListItem*>{item});
}

void TQvListModel::remove(const QList<TQvListItem*>& items)
{
    // A descending set drops duplicate rows and yields the highest row first.
    std::set<int, std::greater<>> rows;
    // Null items, items of another model and items whose stored row no longer holds them in
    // m_items are skipped.
    for (TQvListItem* item : items)
        if (item && item->m_model == this && item->m_row >= 0 && item->m_row < count() && m_items[size_t(item->m_row)].get() == item)
            rows.insert(item->m_row);
    // From the end backwards, so the rows still to go keep their numbers; neighbours go in
    // one removal.
    auto it = rows.begin();
    while (it != rows.end()) {
        const int last = *it;
        int first = last;
        ++it;
        // A run may not mix rows the views know with rows they do not. Example: rows {7,6,5,2}
        // with m_announced 6 give a silent run 6..7, then a told removal of 5, then one of 2.
        const bool announced = !m_resetOpen && last < m_announced;
        while (it != rows.end() && *it == first - 1 && (!m_resetOpen && *it < m_announced) == announced) {
            first = *it;
            ++it;
        }
        // Every item of the run goes through destroy() before the erase, so the hook sees each
        // item intact.
        for (int row = first; row <= last; ++row)
            destroy(m_items[size_t(row)].get());
        if (announced) {
            beginRemoveRows(QModelIndex(), first, last);
            m_items.erase(m_items.begin() + first, m_items.begin() + last + 1);
            // Silent rows lie past m_announced, so only a told run lowers the count the views
            // know.
            m_announced -= last - first + 1;
            renumber(first);
            endRemoveRows();
        } else {
            m_items.erase(m_items.begin() + first, m_items.begin() + last + 1);
            renumber(first);
        }
    }
}

void TQvListModel::clear()
{
    // An empty list sends no signals and runs no hooks.
    if (m_items.empty())
        return;
    for (const auto& item : m_items)
        destroy(item.get());
    // When the views know no rows, or a reset is already open, there is nothing to retract, so the
    // items go without a reset signal.
    if (m_resetOpen || m_announced == 0) {
        m_items.clear();
        m_announced = 0;
        return;
    }
    beginResetModel();
    m_items.clear();
    m_announced = 0;
    // The rows the dirty range named are gone, so it is dropped.
    m_dirtyFirst = m_dirtyLast = -1;
    if (m_updateCount > 0) {
        // The reset stays open until the bracket ends, so a refill costs no second one.
        m_resetOpen = true;
        return;
    }
    endResetModel();
}

void TQvListModel::beginUpdate()
{
    ++m_updateCount;
}

void TQvListModel::endUpdate()
{
    // An unmatched endUpdate is ignored, and nested brackets act only when the outermost one
    // closes.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    if (m_resetOpen) {
        m_resetOpen = false;
        // Every row, including those added while the reset was open, becomes known at once.
        m_announced = count();
        endResetModel();
        // Deferred selection and focus are applied only after endResetModel, because indexOf gives
        // valid indexes only once the reset is closed.
        applyDeferredSelection();
    } else {
        flushAppended();
    }
    if (m_dirtyFirst >= 0) {
        // The dirty range is clipped to the known rows; example: dirty 3..12 with m_announced 10
        // sends dataChanged for rows 3..9.
        const int last = std::min(m_dirtyLast, m_announced - 1);
        if (m_dirtyFirst <= last)
            emit dataChanged(index(m_dirtyFirst, 0), index(last, columnCount() - 1));
        m_dirtyFirst = m_dirtyLast = -1;
    }
    if (m_captionsDirty) {
        m_captionsDirty = false;
        emit captionsChanged();
    }
}

void TQvListModel::flushAppended()
{
    if (m_resetOpen || m_announced >= count())
        return;
    // When the views know no rows, a reset tells them of all rows together instead of an
    // insertion.
    if (m_announced == 0) {
        beginResetModel();
        m_announced = count();
        endResetModel();
        return;
    }
    beginInsertRows(QModelIndex(), m_announced, count() - 1);
    m_announced = count();
    endInsertRows();
}

void TQvListModel::applyDeferredSelection()
{
    // The deferred list is taken out and emptied before use, so the setSelected calls below work
    // on a clean state.
    const auto selection = std::exchange(m_deferredSelection, {});
    for (const auto& [item, selected] : selection)
        setSelected(item, selected);
    // The focus is applied only when asked for while the reset was open; a stored null clears the
    // current item.
    if (std::exchange(m_deferredCurrentSet, false))
        setCurrentItem(std::exchange(m_deferredCurrent, nullptr));
}

void TQvListModel::renumber(int from)
{
    // A negative start is read as 0.
    for (size_t i = size_t(std::max(from, 0)); i < m_items.size(); ++i)
        m_items[i]->m_row = int(i);
}

void TQvListModel::sort(const Compare& compare)
{
    // Fewer than two items or an empty function leave the order as it is.
    if (count() < 2 || !compare)
        return;
    const auto less = [&compare](const std::unique_ptr<TQvListItem>& a, const std::unique_ptr<TQvListItem>& b) {
        // A negative result means the first item sorts before the second; stable_sort keeps items
        // that compare equal in their previous order.
        return compare(a.get(), b.get()) < 0;
    };
    // While a reset is open the views hold no rows, so the items are reordered without layout
    // signals.
    if (m_resetOpen) {
        std::stable_sort(m_items.begin(), m_items.end(), less);
        renumber(0);
        return;
    }
    // All appended rows are announced first, so every persistent index below refers to a row the
    // views know.
    flushAppended();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, which include those the selection model keeps, are resolved to their
    // items before sorting and rebuilt from the items' new rows afterwards, so selection and focus
    // follow the items.
    const QModelIndexList before = persistentIndexList();
    std::vector<TQvListItem*> owners;
    owners.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        owners.push_back(itemAt(index));
    std::stable_sort(m_items.begin(), m_items.end(), less);
    renumber(0);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(owners[size_t(i)] ? createIndex(owners[size_t(i)]->m_row, before[i].column()) : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TQvListModel::setColumns(const QList<Column>& columns)
{
    if (m_columns == columns)
        return;
    const int oldCount = columnCount();
    // At least one column is reported even for an empty column list, matching columnCount().
    const int newCount = std::max<int>(1, int(columns.size()));
    // With an unchanged count, or while a reset is open, no structural signal is needed.
    if (m_resetOpen || newCount == oldCount) {
        m_columns = columns;
    } else if (newCount > oldCount) {
        beginInsertColumns(QModelIndex(), oldCount, newCount - 1);
        m_columns = columns;
        endInsertColumns();
    } else {
        // Example: going from 5 columns to 3 removes columns 3 and 4.
        beginRemoveColumns(QModelIndex(), newCount, oldCount - 1);
        m_columns = columns;
        endRemoveColumns();
    }
    if (!m_resetOpen)
        emit headerDataChanged(Qt::Horizontal, 0, newCount - 1);
}

void TQvListModel::setColumn(int column, const Column& value)
{
    // setColumn only replaces an existing column and never grows the list.
    if (column < 0 || column >= m_columns.size() || m_columns[column] == value)
        return;
    m_columns[column] = value;
    if (!m_resetOpen)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

QModelIndex TQvListModel::indexOf(const TQvListItem* item, int column) const
{
    // An index exists only for a row the views know and only while no reset is open; otherwise the
    // result is invalid.
    if (!item || item->m_model != this || m_resetOpen || item->m_row >= m_announced)
        return {};
    return createIndex(item->m_row, column);
}

TQvListItem* TQvListModel::itemAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || m_resetOpen || index.row() >= m_announced)
        return nullptr;
    return m_items[size_t(index.row())].get();
}

bool TQvListModel::isSelected(const TQvListItem* item) const
{
    // While a reset is open the answer comes from the deferred requests; setSelected keeps one
    // entry per item, so that entry is the latest request.
    if (m_resetOpen) {
        for (const auto& [entry, selected] : m_deferredSelection)
            if (entry == item)
                return selected;
        return false;
    }
    const QModelIndex index = indexOf(item);
    return index.isValid() && m_selection->isSelected(index);
}

void TQvListModel::setSelected(TQvListItem* item, bool selected)
{
    if (!item || item->m_model != this)
        return;
    if (m_resetOpen) {
        std::erase_if(m_deferredSelection, [item](const auto& entry) { return entry.first == item; });
        m_deferredSelection.emplace_back(item, selected);
        return;
    }
    // An item appended inside the bracket is announced first, so indexOf can give it a valid
    // index.
    if (item->m_row >= m_announced)
        flushAppended();
    // Asking for the state the item already has changes nothing in the selection model and sends
    // no signal.
    if (isSelected(item) == selected)
        return;
    // The Rows flag extends the request to every column of the item's row.
    m_selection->select(indexOf(item), (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

QList<TQvListItem*> TQvListModel::selectedItems() const
{
    QList<TQvListItem*> items;
    if (m_resetOpen) {
        for (const auto& [item, selected] : m_deferredSelection)
            if (selected)
                items.append(item);
    } else {
        // Column 0 tells: a view that selects single cells marks only that one.
        for (const QModelIndex& index : m_selection->selectedIndexes())
            if (index.column() == 0)
                if (TQvListItem* item = itemAt(index))
                    items.append(item);
    }
    // The result is ordered by row, whatever order the selection model reports.
    std::sort(items.begin(), items.end(), [](const TQvListItem* a, const TQvListItem* b) { return a->index() < b->index(); });
    return items;
}

int TQvListModel::selectedCount() const
{
    // The full list is built just to be counted.
    return int(selectedItems().size());
}

TQvListItem* TQvListModel::currentItem() const
{
    if (m_resetOpen)
        return m_deferredCurrentSet ? m_deferredCurrent : nullptr;
    return itemAt(m_selection->currentIndex());
}

void TQvListModel::setCurrentItem(TQvListItem* item)
{
    if (item && item->m_model != this)
        return;
    if (m_resetOpen) {
        m_deferredCurrent = item;
        m_deferredCurrentSet = true;
        return;
    }
    if (item && item->m_row >= m_announced)
        flushAppended();
    // NoUpdate moves the current index without touching the selection; a null item gives an
    // invalid index, which clears the current index.
    m_selection->setCurrentIndex(indexOf(item), QItemSelectionModel::NoUpdate);
}

void TQvListModel::itemChanged(TQvListItem* item, bool captionChanged)
{
    const int row = item->m_row;
    // A row the views do not know needs no dataChanged, since they will read it when it is
    // announced; a caption change is kept only inside a bracket, so the bracket's end reports it.
    if (m_resetOpen || row >= m_announced) {
        m_captionsDirty = m_captionsDirty || (captionChanged && m_updateCount > 0);
        return;
    }
    if (m_updateCount > 0) {
        // The dirty range grows to cover every changed row; example: changes to rows 9 and then 4
        // give one dataChanged for 4..9 at the bracket's end.
        m_dirtyFirst = m_dirtyFirst < 0 ? row : std::min(m_dirtyFirst, row);
        m_dirtyLast = std::max(m_dirtyLast, row);
        m_captionsDirty = m_captionsDirty || captionChanged;
        return;
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    if (captionChanged)
        emit captionsChanged();
}

QModelIndex TQvListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TQvListModel::parent(const QModelIndex&) const
{
    return {};
}

int TQvListModel::rowCount(const QModelIndex& parent) const
{
    // While a reset is open no rows are reported, and rows appended in a bracket stay hidden until
    // announced.
    return parent.isValid() || m_resetOpen ? 0 : m_announced;
}

int TQvListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max<int>(1, int(m_columns.size()));
}

bool TQvListModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0;
}

QVariant TQvListModel::data(const QModelIndex& index, int role) const
{
    const TQvListItem* item = itemAt(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Column 0 shows the caption and column n shows sub-item n - 1.
        return index.column() == 0 ? item->caption() : item->subItem(index.column() - 1);
    case Qt::TextAlignmentRole:
        if (index.column() < m_columns.size())
            return QVariant::fromValue(m_columns[index.column()].alignment | Qt::AlignVCenter);
        // Columns without a stored entry, which happens when the column list is empty, default to
        // left alignment.
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TQvListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[section].alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TQvListModel::flags(const QModelIndex& index) const
{
    if (!itemAt(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    // Only the caption column can be edited, and only while the list is editable.
    if (m_editable && index.column() == 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}
