// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcustomimagecombobox.h"

#include "widgets/qvcolor.h"
#include "widgets/qvimageprovider.h"
#include "widgets/qvsyscolor.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

// The combo's items, one row each; DisplayRole completes an item before giving its caption,
// so the current text and the keyboard search see what the drop-down shows.
class TQvCustomImageComboBox::Model : public QAbstractListModel {
public:
    // One row of the combo. An image or overlay of -1 means none. `incomplete` marks an item that
    // fetchItem() still has to fill in. `data` is owned by the row and is destroyed when the row
    // is erased.
    struct Item {
        QString caption;
        int image = -1;
        int overlay = -1;
        int indent = 0;
        std::unique_ptr<TQvItemData> data;
        bool incomplete = false;
    };

    // The combo is the Qt parent, so the model is deleted with it; `m_combo` is only a back
    // pointer.
    explicit Model(TQvCustomImageComboBox* combo)
        : QAbstractListModel(combo)
        , m_combo(combo)
    {
    }

    int count() const { return int(m_items.size()); }
    bool valid(int row) const { return row >= 0 && row < count(); }
    // Unchecked; callers test valid() first.
    Item& item(int row) { return m_items[size_t(row)]; }
    const Item& item(int row) const { return m_items[size_t(row)]; }

    int insert(int row, Item item)
    {
        // Out-of-range rows are pinned rather than rejected. With 3 items, row 10 appends at 3 and
        // row -5 inserts at 0. The row actually used is returned.
        row = std::clamp(row, 0, count());
        beginInsertRows(QModelIndex(), row, row);
        m_items.insert(m_items.begin() + row, std::move(item));
        endInsertRows();
        return row;
    }

    // Tells the views that one row changed, so the drop-down repaints it.
    void changed(int row)
    {
        const QModelIndex i = index(row, 0);
        emit dataChanged(i, i);
    }

    // Invalid rows are ignored, so a current index of -1 is harmless here.
    void complete(int row)
    {
        if (!valid(row) || !item(row).incomplete)
            return;
        // The flag is cleared before the fetch. A hook that reads the caption back through data()
        // therefore does not fetch again. Each item is fetched at most once, even if the hook
        // fills nothing in.
        item(row).incomplete = false;
        m_combo->fetchItem(row);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }

    // Only the text roles answer; the delegate draws images and indent straight from the items.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !valid(index.row()))
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole) {
            // data() is const, but completing the item changes it, hence the cast.
            const_cast<Model*>(this)->complete(index.row());
            return item(index.row()).caption;
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    bool removeRows(int row, int count, const QModelIndex& parent = {}) override
    {
        // Empty, negative or overrunning ranges are refused, and nothing is announced for them.
        if (parent.isValid() || row < 0 || count <= 0 || row + count > this->count())
            return false;
        // The owner sees every item while all of them are still there.
        for (int i = row; i < row + count; ++i)
            m_combo->deletingItem(i);
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        // Erasing the items destroys their data objects.
        m_items.erase(m_items.begin() + row, m_items.begin() + row + count);
        endRemoveRows();
        return true;
    }

private:
    TQvCustomImageComboBox* m_combo;
    std::vector<Item> m_items;
};

// Hands painting of drop-down rows to the combo and sizes them from the same parts the combo lays
// out.
class TQvCustomImageComboBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TQvCustomImageComboBox* combo)
        : QStyledItemDelegate(combo)
        , m_combo(combo)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_combo->paintDropDownItem(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const QFontMetrics fm = m_combo->fontMetrics();
        // Reading the caption through data() completes the item first, so a fetched caption is
        // measured.
        const QString caption = index.data().toString();
        const int indent = m_combo->itemIndentLevel(index.row()) * m_combo->itemIndent();
        // For example, indent level 2 with the default indent of 12 adds 24 pixels in front of the
        // margins, image, gap, padding and caption.
        const int width = indent + 2 * qv::IconMargin + TQvImageProvider::SmallSize + qv::LabelGap + 2 * qv::LabelPadding +
                          qv::textWidth(m_combo->font(), caption);
        return QSize(width, itemHeight(fm.height()));
    }

private:
    TQvCustomImageComboBox* m_combo;
};

namespace {

// Some styles show a combo's list as a menu over the combo and ignore the drop-down count;
// the control set's combo drops its list below itself, as many items at once as asked.
class DropDownStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        // A value of 0 makes QComboBox place the list below the combo instead of over it.
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* dropDownStyle()
{
    // One instance is shared by all combos. It is parented to the application so it is deleted
    // with it. The QPointer goes null if the style is destroyed, and the next call then creates a
    // new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new DropDownStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

// ---- pure look

int TQvCustomImageComboBox::itemHeight(int lineHeight)
{
    // The taller of the small image and the text line, plus one pixel above and one below.
    return std::max(TQvImageProvider::SmallSize, lineHeight) + 2;
}

qv::ItemGeometry TQvCustomImageComboBox::itemGeometry(const QRect& row, int indentLevel, int itemIndent, int textWidth)
{
    // Negative levels count as 0. Level 3 with an indent of 12 moves the row's left edge 36 pixels
    // right before the item is laid out.
    const int indent = std::max(0, indentLevel) * itemIndent;
    return qv::smallItemGeometry(row.adjusted(indent, 0, 0, 0), textWidth);
}

TQvCustomImageComboBox::Look TQvCustomImageComboBox::look(const LookState& state, const QPalette& palette)
{
    Look look;
    // Worked example for a 100x22 combo. Inside the frame is (1,1,98,20), whose right edge is x
    // 98. The button starts at 98-17+1 = 82 and spans x 82..98. The field spans x 1..80 (width
    // 80), leaving x 81 for the separator line.
    const QRect inside(1, 1, state.size.width() - 2, state.size.height() - 2);
    look.button = QRect(inside.right() - ButtonWidth + 1, inside.top(), ButtonWidth, inside.height());
    // One pixel between field and button for the separating line.
    look.field = QRect(inside.left(), inside.top(), std::max(0, look.button.left() - 1 - inside.left()), inside.height());
    // In the example, ax = 82 + (17-7)/2 = 87 and ay = 1 + (20-4)/2 = 9. The triangle is (87,9),
    // (93,9), (90,12), pointing down and 7 by 4 pixels.
    const int ax = look.button.left() + (ButtonWidth - ArrowWidth) / 2;
    const int ay = look.button.top() + (look.button.height() - ArrowHeight) / 2;
    look.arrow << QPoint(ax, ay) << QPoint(ax + ArrowWidth - 1, ay) << QPoint(ax + (ArrowWidth - 1) / 2, ay + ArrowHeight - 1);

    const QColor face = qv::sysColor(palette, qv::clBtnFace);
    // A disabled combo shows its field in the button face colour.
    look.fieldColor = state.enabled ? qv::sysColor(palette, qv::clWindow) : face;
    // While the list is open, the button is drawn darker to show it as held down.
    look.buttonColor = state.popupShown ? qv::darker(face, 10) : face;
    look.arrowColor = qv::sysColor(palette, state.enabled ? qv::clBtnText : qv::clGrayText);

    // The current item is marked while the combo holds the focus and its list is closed.
    const bool marked = state.focused && !state.popupShown && state.enabled;
    const qv::ItemColors colors =
        qv::itemColors({.selected = marked, .current = marked, .viewFocused = marked, .hideSelection = true, .enabled = state.enabled},
                       palette);
    look.textColor = colors.text;
    // A negative width means there is no current item. The item geometry is then left empty and
    // labelColor invalid, so no highlight is drawn.
    if (state.textWidth >= 0) {
        // The item starts one pixel in from the field's left edge and has no indent.
        look.item = qv::smallItemGeometry(look.field.adjusted(1, 0, 0, 0), state.textWidth);
        look.labelColor = colors.background;
        look.focusMark = colors.focusMark;
    }
    return look;
}

// ---- construction

TQvCustomImageComboBox::TQvCustomImageComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_model(new Model(this))
{
    // Shared style so the list drops below.
    setStyle(dropDownStyle());
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    // QComboBox emits activated only for choices made by the user, so selEndOk is not emitted for
    // setCurrentIndex() from code.
    connect(this, &QComboBox::activated, this, [this](int index) { selectionConfirmed(index); });
}

TQvCustomImageComboBox::~TQvCustomImageComboBox() = default;

int TQvCustomImageComboBox::addComboItem(const QString& caption, int imageIndex, int overlayIndex, int indentLevel,
                                         std::unique_ptr<TQvItemData> data)
{
    return insertComboItem(count(), caption, imageIndex, overlayIndex, indentLevel, std::move(data));
}

int TQvCustomImageComboBox::insertComboItem(int index, const QString& caption, int imageIndex, int overlayIndex,
                                            int indentLevel, std::unique_ptr<TQvItemData> data)
{
    Model::Item item;
    item.caption = caption;
    item.image = imageIndex;
    item.overlay = overlayIndex;
    item.indent = std::max(0, indentLevel);
    item.data = std::move(data);
    // Only a null caption counts as missing; an empty but non-null string is kept as it is.
    item.incomplete = caption.isNull() || imageIndex < 0;
    const int row = m_model->insert(index, std::move(item));
    // Inside beginUpdate()/endUpdate(), the geometry update is deferred to endUpdate().
    if (m_updateCount == 0)
        updateGeometry();
    return row;
}

QString TQvCustomImageComboBox::itemCaption(int index) const
{
    // Out-of-range indexes read as defaults: a null caption, -1 images, level 0 and a null object.
    return m_model->valid(index) ? m_model->item(index).caption : QString();
}

void TQvCustomImageComboBox::setItemCaption(int index, const QString& caption)
{
    // Setting the same value again emits nothing and repaints nothing.
    if (!m_model->valid(index) || m_model->item(index).caption == caption)
        return;
    m_model->item(index).caption = caption;
    m_model->changed(index);
    // Repaints the closed combo as well, in case this item is current.
    update();
}

int TQvCustomImageComboBox::itemImage(int index) const
{
    return m_model->valid(index) ? m_model->item(index).image : -1;
}

void TQvCustomImageComboBox::setItemImage(int index, int imageIndex)
{
    if (!m_model->valid(index) || m_model->item(index).image == imageIndex)
        return;
    m_model->item(index).image = imageIndex;
    m_model->changed(index);
    update();
}

int TQvCustomImageComboBox::itemOverlay(int index) const
{
    return m_model->valid(index) ? m_model->item(index).overlay : -1;
}

void TQvCustomImageComboBox::setItemOverlay(int index, int overlayIndex)
{
    if (!m_model->valid(index) || m_model->item(index).overlay == overlayIndex)
        return;
    m_model->item(index).overlay = overlayIndex;
    m_model->changed(index);
    update();
}

int TQvCustomImageComboBox::itemIndentLevel(int index) const
{
    return m_model->valid(index) ? m_model->item(index).indent : 0;
}

void TQvCustomImageComboBox::setItemIndentLevel(int index, int level)
{
    level = std::max(0, level);
    if (!m_model->valid(index) || m_model->item(index).indent == level)
        return;
    m_model->item(index).indent = level;
    // The closed combo shows no indent, so only the drop-down is told.
    m_model->changed(index);
}

TQvItemData* TQvCustomImageComboBox::itemObject(int index) const
{
    return m_model->valid(index) ? m_model->item(index).data.get() : nullptr;
}

void TQvCustomImageComboBox::setItemIndent(int pixels)
{
    pixels = std::max(0, pixels);
    if (m_itemIndent == pixels)
        return;
    m_itemIndent = pixels;
    // Only the drop-down uses the indent, so only its viewport is repainted.
    view()->viewport()->update();
}

void TQvCustomImageComboBox::setImages(TQvImageProvider* images)
{
    if (m_images == images)
        return;
    m_images = images;
    update();
}

void TQvCustomImageComboBox::beginUpdate()
{
    // Nested calls are counted; only the outermost one turns updates off.
    if (m_updateCount++ == 0)
        setUpdatesEnabled(false);
}

void TQvCustomImageComboBox::endUpdate()
{
    // An unmatched endUpdate() is ignored. After begin, begin, end the count is 1 and updates stay
    // off until the second end.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    setUpdatesEnabled(true);
    updateGeometry();
    update();
}

void TQvCustomImageComboBox::fetchItem(int index)
{
    // The default completion calls the hook if one is set; subclasses may override it instead.
    if (m_onFetchItem)
        m_onFetchItem(index);
}

void TQvCustomImageComboBox::deletingItem(int index)
{
    emit itemDeleting(index);
}

void TQvCustomImageComboBox::selectionConfirmed(int index)
{
    emit selEndOk(index);
}

// ---- sizes and drawing

QSize TQvCustomImageComboBox::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // The caption room is at least 12 'x' widths, or the widest caption if wider. Items not yet
    // completed are measured as they stand, without fetching.
    int text = 12 * fm.horizontalAdvance(QLatin1Char('x'));
    for (int i = 0; i < count(); ++i)
        text = std::max(text, qv::textWidth(font(), m_model->item(i).caption));
    // Frame (2), the item's one-pixel inset, the item parts, the separator (1) and the button.
    const int width = 2 + 1 + 2 * qv::IconMargin + TQvImageProvider::SmallSize + qv::LabelGap + 2 * qv::LabelPadding + text + 1 + ButtonWidth;
    // The extra 4 is the frame plus one pixel of room above and below the item.
    return QSize(width, itemHeight(fm.height()) + 4);
}

QSize TQvCustomImageComboBox::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return QSize(2 + ButtonWidth + 1 + 2 * qv::IconMargin + TQvImageProvider::SmallSize + 4 * fm.horizontalAdvance(QLatin1Char('x')),
                 itemHeight(fm.height()) + 4);
}

void TQvCustomImageComboBox::paintEvent(QPaintEvent*)
{
    const int current = currentIndex();
    // Completing first lets a fetched caption and image take part in the look.
    m_model->complete(current);
    const bool hasItem = m_model->valid(current);
    const QString caption = hasItem ? m_model->item(current).caption : QString();
    const QFontMetrics fm = fontMetrics();
    const Look l = look({size(), hasItem ? qv::textWidth(font(), caption) : -1, hasFocus(), isEnabled(), m_popupShown}, palette());

    QPainter painter(this);
    qv::drawFlatFrame(painter, rect(), palette());
    painter.fillRect(l.field, l.fieldColor);
    // The separator line sits in the pixel just left of the button.
    painter.fillRect(QRect(l.button.left() - 1, l.button.top(), 1, l.button.height()), qv::flatFrameColor(palette()));
    painter.fillRect(l.button, l.buttonColor);
    painter.setPen(l.arrowColor);
    painter.setBrush(l.arrowColor);
    painter.drawPolygon(l.arrow);
    // Without a current item only the empty field, button and arrow are drawn.
    if (!hasItem)
        return;
    const Model::Item& item = m_model->item(current);
    if (m_images)
        m_images->draw(painter, l.item.icon, item.image, item.overlay);
    if (l.labelColor.isValid())
        painter.fillRect(l.item.label, l.labelColor);
    painter.setPen(l.textColor);
    // Captions longer than the text rectangle end in an ellipsis.
    painter.drawText(l.item.text, l.item.textFlags, fm.elidedText(caption, Qt::ElideRight, l.item.text.width()));
    if (l.focusMark)
        qv::drawFocusMark(painter, l.item.label, l.textColor);
}

void TQvCustomImageComboBox::paintDropDownItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    // Completion runs before the validity test, but it ignores invalid rows itself.
    m_model->complete(row);
    if (!m_model->valid(row))
        return;
    const Model::Item& item = m_model->item(row);
    const qv::ItemColors colors = qv::itemColors({.selected = bool(option.state & QStyle::State_Selected),
                                                  .viewFocused = true,
                                                  .hideSelection = false,
                                                  .enabled = bool(option.state & QStyle::State_Enabled)},
                                                 palette());
    const QFontMetrics fm = fontMetrics();
    const qv::ItemGeometry g = itemGeometry(option.rect, item.indent, m_itemIndent, qv::textWidth(font(), item.caption));
    // The view's painter is shared between rows, so its pen and font are restored afterwards.
    painter->save();
    if (m_images)
        m_images->draw(*painter, g.icon, item.image, item.overlay, colors.iconOpacity);
    if (colors.background.isValid())
        painter->fillRect(g.label, colors.background);
    painter->setPen(colors.text);
    painter->setFont(font());
    painter->drawText(g.text, g.textFlags, fm.elidedText(item.caption, Qt::ElideRight, g.text.width()));
    painter->restore();
}

void TQvCustomImageComboBox::wheelEvent(QWheelEvent* event)
{
    // A wheel turned over a combo the user is not working in scrolls what lies under it.
    if (!hasFocus()) {
        // Ignoring the event passes it on to the parent widget.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void TQvCustomImageComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    // Both size hints come from font metrics.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void TQvCustomImageComboBox::showPopup()
{
    // The flag is set before the list opens, so the button is already drawn darker.
    m_popupShown = true;
    update();
    QComboBox::showPopup();
}

void TQvCustomImageComboBox::hidePopup()
{
    // The flag is cleared only after the base class has closed the list.
    QComboBox::hidePopup();
    m_popupShown = false;
    update();
}
