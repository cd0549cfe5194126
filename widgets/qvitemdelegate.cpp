// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvitemdelegate.h"

#include "widgets/qvedit.h"

TQvItemDelegate::TQvItemDelegate(Host* host, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_host(host)
{
}

TQvItemDelegate::~TQvItemDelegate() = default;

void TQvItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_host->paintItem(painter, option, index);
}

QSize TQvItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return m_host->itemSize(option, index);
}

QWidget* TQvItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_host->mayEdit(index))
        return nullptr;
    auto* editor = new TQvEdit(parent);
    editor->setCtl3D(false);
    editor->setFont(option.font);
    m_host->editorCreated(const_cast<TQvItemDelegate*>(this), editor, index);
    return editor;
}

void TQvItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = static_cast<TQvEdit*>(editor);
    // Only once: the view calls this again whenever the item's data changes while it is edited,
    // and the user's typing must not be thrown away.
    if (edit->property("qvEditStarted").toBool())
        return;
    edit->setProperty("qvEditStarted", true);
    edit->setText(m_host->editorText(index));
    edit->selectAll();
}

void TQvItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    m_host->commitEdit(editor, index, static_cast<TQvEdit*>(editor)->text());
}

void TQvItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    editor->setGeometry(m_host->editorRect(option, index));
}

void TQvItemDelegate::finishEdit(QWidget* editor, bool cancel)
{
    if (!cancel)
        emit commitData(editor);
    emit closeEditor(editor, cancel ? RevertModelCache : SubmitModelCache);
}
