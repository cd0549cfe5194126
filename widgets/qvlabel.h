// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QWidget>

#include <optional>

// Text label. It fills itself with its background (the parent's unless its palette says
// otherwise; nothing when transparent) and draws the caption in its font and foreground colour
// (grey when disabled), inside the client rectangle less textMargin(), aligned by alignment(),
// tabs expanded, wrapped at word breaks only with wordWrap(), "&" marking the accelerator
// letter unless showAccelChar() is false ("&&" draws one "&").
//
// With autoSize() (the default) every change of caption, font, margin, wrapping or accelerator
// setting measures the caption as it will be drawn and resizes the label to it, keeping its
// left edge, or its right edge when right-aligned; a word-wrapped label keeps its width and
// takes the height. With autoSize() off the label keeps the size it is given and its caption is
// clipped to it, so switch it off before setting a fixed label's caption.
class TQvLabel : public QWidget {
    Q_OBJECT
public:
    explicit TQvLabel(QWidget* parent = nullptr);
    ~TQvLabel() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString text() const { return m_caption; }
    void setText(const QString& text) { setCaption(text); }
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    Qt::Alignment alignment() const { return m_alignment; }
    // Horizontal: AlignLeft, AlignHCenter or AlignRight.
    void setAlignment(Qt::Alignment alignment);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool on);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);
    int textMargin() const { return m_textMargin; }
    void setTextMargin(int margin);

    // The size the caption needs as drawn, margins included; a label as wide as `width` when
    // it wraps words.
    QSize measuredSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Everything the look depends on, as the label's state gives it.
    struct LookOption {
        QSize size;
        QString caption;
        QFont font;
        int flags = 0;       // alignment, tabs, wrapping and accelerator marks
        int textMargin = 0;
        bool transparent = false;
        bool enabled = true;
        QColor background;
        QColor text;
        QColor grayText;
    };
    struct Look {
        std::optional<QColor> background; // none: the parent shows through
        QRect area;    // the client rectangle less the margin: the text is laid out and clipped here
        QRect textBox; // the caption's extent as the font lays it out in `area`, clipped to it
        QColor textColor;
        int flags = 0;
    };
    static Look look(const LookOption& option);
    LookOption lookOption() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int textFlags() const;
    void fitToCaption();

    QString m_caption;
    bool m_autoSize = true;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    bool m_transparent = false;
    int m_textMargin = 0;
};
