// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QStyledItemDelegate>

// The delegate of the control set's item views. It draws and measures nothing itself: it hands
// painting, sizes and the in-place edit to its host (the list or tree view it serves), so the
// look stays in one place per view and the Qt views behind it only decide where items go.
//
// The in-place editor is the control set's flat edit. Its text comes from the host; committing
// it (Enter, or the focus leaving) hands the text to the host, which decides whether the item
// takes it. The editor keeps Enter and Esc to itself: neither the view's own keys (where Enter
// opens the selection) nor a dialog's default and cancel buttons act on them.
//
// Each Qt view gets a delegate of its own (the Qt views close an editor on any signal of their
// delegate, so one shared by two views would be told of the other's editors).
class TQvItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    class Host {
    public:
        virtual ~Host() = default;
        virtual void paintItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
        virtual QSize itemSize(const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
        // Where the editor of `index` goes, in the coordinates of the view's viewport.
        virtual QRect editorRect(const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
        virtual QString editorText(const QModelIndex& index) const = 0;
        // Asked before an editor is made, for every way an edit can start (a call, a click on
        // a selected item, F2); false refuses it.
        virtual bool mayEdit(const QModelIndex& index) = 0;
        virtual void editorCreated(TQvItemDelegate* delegate, QWidget* editor, const QModelIndex& index) = 0;
        virtual void commitEdit(QWidget* editor, const QModelIndex& index, const QString& text) = 0;
    };

    explicit TQvItemDelegate(Host* host, QObject* parent = nullptr);
    ~TQvItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Ends the edit that `editor` runs: commits its text first unless `cancel`.
    void finishEdit(QWidget* editor, bool cancel);

private:
    Host* m_host;
};
