// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvitemdata.h"
#include "widgets/qvitemlook.h"

#include <QComboBox>
#include <QPolygon>

#include <functional>
#include <memory>

class TQvImageProvider;

// The owner-drawn image combo of the control set, which the location combo derives from. Its
// items carry a caption, an image index and an overlay index into the combo's image provider
// (-1: none), an indent level, and a data object the item owns. In the drop-down each level of
// indent moves an item itemIndent() pixels (12 by default) to the right; the closed combo
// shows the current item without indent.
//
// An item added without a caption (a null string) or without an image (-1) is completed when
// it is first needed, for drawing or for its text: fetchItem() runs once for it and sets what
// is missing (setItemCaption, setItemImage).
//
// selEndOk() tells a choice of the user (an item picked in the drop-down, or the keyboard in
// the closed combo); setting the current item in code does not emit it. The wheel changes the
// item only while the combo has the focus.
//
// Look: a flat one-pixel frame, the field on the base colour, a flat drop-down button with a
// small arrow (look() gives the rectangles and colours); the current item highlighted while the
// combo has the focus and its list is closed.
class TQvCustomImageComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int DefaultItemIndent = 12;
    static constexpr int ButtonWidth = 17;
    static constexpr int ArrowWidth = 7;
    static constexpr int ArrowHeight = 4;

    struct LookState {
        QSize size;
        // Width of the current item's caption; -1 when there is no current item.
        int textWidth = -1;
        bool focused = false;
        bool enabled = true;
        bool popupShown = false;
    };
    struct Look {
        QRect field;  // inside the frame, left of the button
        QRect button;
        QPolygon arrow;
        qv::ItemGeometry item; // empty without a current item
        QColor fieldColor;
        QColor buttonColor;
        QColor arrowColor;
        QColor labelColor; // invalid: no highlight behind the caption
        QColor textColor;
        bool focusMark = false;
    };
    // Pure look of the closed combo.
    static Look look(const LookState& state, const QPalette& palette);
    // Where a drop-down item of `indentLevel` goes in its row.
    static qv::ItemGeometry itemGeometry(const QRect& row, int indentLevel, int itemIndent, int textWidth);
    // Height of an item for a font line height.
    static int itemHeight(int lineHeight);

    explicit TQvCustomImageComboBox(QWidget* parent = nullptr);
    ~TQvCustomImageComboBox() override;

    // Appends an item and returns its index.
    int addComboItem(const QString& caption, int imageIndex, int overlayIndex = -1, int indentLevel = 0,
                     std::unique_ptr<TQvItemData> data = {});
    int insertComboItem(int index, const QString& caption, int imageIndex, int overlayIndex = -1, int indentLevel = 0,
                        std::unique_ptr<TQvItemData> data = {});
    // Items go with QComboBox::removeItem() and clear(); itemDeleting() runs for each first.

    QString itemCaption(int index) const;
    void setItemCaption(int index, const QString& caption);
    int itemImage(int index) const;
    void setItemImage(int index, int imageIndex);
    int itemOverlay(int index) const;
    void setItemOverlay(int index, int overlayIndex);
    int itemIndentLevel(int index) const;
    void setItemIndentLevel(int index, int level);
    TQvItemData* itemObject(int index) const;

    int itemIndent() const { return m_itemIndent; }
    void setItemIndent(int pixels);
    // Items shown at once in the drop-down.
    int dropDownCount() const { return maxVisibleItems(); }
    void setDropDownCount(int count) { setMaxVisibleItems(count); }

    TQvImageProvider* images() const { return m_images; }
    void setImages(TQvImageProvider* images);

    // Brackets around many changes: the combo repaints and resizes once, at the end.
    void beginUpdate();
    void endUpdate();

    void setOnFetchItem(std::function<void(int)> hook) { m_onFetchItem = std::move(hook); }

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user confirmed a choice.
    void selEndOk(int index);
    // Just before an item and its data are destroyed.
    void itemDeleting(int index);

protected:
    // Completes an item added without caption or image.
    virtual void fetchItem(int index);
    virtual void deletingItem(int index);
    virtual void selectionConfirmed(int index);

    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Model;
    class Delegate;
    friend class Model;
    friend class Delegate;

    void paintDropDownItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    Model* m_model;
    TQvImageProvider* m_images = nullptr;
    int m_itemIndent = DefaultItemIndent;
    int m_updateCount = 0;
    bool m_popupShown = false;
    std::function<void(int)> m_onFetchItem;
};
