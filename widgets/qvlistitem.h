// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvitemdata.h"

#include <QRect>
#include <QStringList>

#include <memory>

class TQvCustomListView;
class TQvListModel;

// One item of a TQvCustomListView: a caption, an image index and overlay index into the
// view's image provider (-1: none), the dimmed (cut) state, the texts of its sub-items (the
// report view's further columns), and a data object it owns. Selection and the focus mark live
// in the view's selection model; the item reads and sets them there.
//
// Items are made, owned and destroyed by their list (TQvListModel::add and friends); a
// pointer to one stays valid, whatever sorting and other insertions do, until the item is
// deleted. Setters return early when nothing changes, and repaint only this item (inside an
// update bracket, once at its end).
class TQvListItem {
public:
    ~TQvListItem();
    TQvListItem(const TQvListItem&) = delete;
    TQvListItem& operator=(const TQvListItem&) = delete;

    TQvListModel* model() const { return m_model; }
    // The view showing this item's list; null for a list without one.
    TQvCustomListView* listView() const;
    // Position in the list (0-based).
    int index() const { return m_row; }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    int overlayIndex() const { return m_overlayIndex; }
    void setOverlayIndex(int index);
    bool cut() const { return m_cut; }
    void setCut(bool cut);

    const QStringList& subItems() const { return m_subItems; }
    void setSubItems(const QStringList& texts);
    // Text of sub-item `i` (column i + 1 of the report view); empty when it has none.
    QString subItem(int i) const;
    // Sets sub-item `i`, adding empty ones before it when needed.
    void setSubItem(int i, const QString& text);

    TQvItemData* data() const { return m_data.get(); }
    void setData(std::unique_ptr<TQvItemData> data);
    std::unique_ptr<TQvItemData> takeData();

    bool selected() const;
    void setSelected(bool selected);
    // Whether the item holds the focus mark (the list's current item).
    bool focused() const;
    void setFocused(bool focused);

    // Starts the in-place edit of the caption in the view; false when it may not start.
    bool editCaption();
    // Scrolls the view until the item can be seen.
    void makeVisible();
    // The item's rectangle in the view's coordinates; empty when not shown.
    QRect displayRect() const;

private:
    friend class TQvListModel;
    friend class TQvCustomListView;
    explicit TQvListItem(TQvListModel* model);
    void changed(bool captionChanged = false);

    TQvListModel* m_model;
    int m_row = -1;
    QString m_caption;
    int m_imageIndex = -1;
    int m_overlayIndex = -1;
    bool m_cut = false;
    // Whether the view has asked its owner to complete the item before first drawing it.
    bool m_fetched = false;
    // Width of the caption in the view's font, -1 until measured; an estimate until exact.
    int m_textWidth = -1;
    bool m_textWidthExact = false;
    QStringList m_subItems;
    std::unique_ptr<TQvItemData> m_data;
};
