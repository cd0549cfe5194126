// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvitemdelegate.h"

#include "widgets/qvedit.h"

#include <QKeyEvent>

namespace {

// The in-place editor keeps Enter to itself: it ends the edit, and must not go on to the view
// (which would open the selection) or press a dialog's default button as well. Esc is kept by
// the delegate already.
class InPlaceEdit : public TQvEdit {
public:
    using TQvEdit::TQvEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        TQvEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

} // namespace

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
    auto* editor = new InPlaceEdit(parent);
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
