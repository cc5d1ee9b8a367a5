#pragma once
// A panel: a button-face area framed by an outer bevel, a border and an inner bevel, with
// a one-line caption. Its contents rect is the area inside the frame, so children aligned
// inside it (see edge_layout.h) stand within the frame. Setting the caption repaints the
// panel alone and never re-lays out its window: the ticker line changes its caption
// several times a second. A caption that grows one character at a time towards a text
// given to prepareCaption() is drawn from that text's layout, made once, and each step
// repaints only the new characters.

#include "widgets/caption_layout.h"

#include <QColor>
#include <QString>
#include <QWidget>

class Panel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(TextAlignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(BevelCut bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(BevelCut bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    enum class BevelCut { NoBevel, Lowered, Raised };
    Q_ENUM(BevelCut)
    enum class TextAlignment { Left, Right, Center };
    Q_ENUM(TextAlignment)
    // The ticker line's alignment goes by this name.
    static constexpr TextAlignment taLeftJustify = TextAlignment::Left;

    explicit Panel(QWidget* parent = nullptr);

    QString caption() const { return text; }
    void setCaption(const QString& caption);
    // Whether assistive technology is told of each new caption (it is by default). A caption
    // that changes on its own every second, as a clock's does, is read when asked for.
    void setCaptionAnnounced(bool announced) { announceCaption = announced; }

    // The text the caption is about to grow into; an empty text forgets the last one.
    // What the panel shows does not depend on it, only what a change costs.
    void prepareCaption(const QString& fullText);

    TextAlignment alignment() const { return textAlignment; }
    void setAlignment(TextAlignment alignment);

    BevelCut bevelOuter() const { return outer; }
    void setBevelOuter(BevelCut cut);
    BevelCut bevelInner() const { return inner; }
    void setBevelInner(BevelCut cut);
    int bevelWidth() const { return bevel; }
    void setBevelWidth(int width);
    int borderWidth() const { return border; }
    void setBorderWidth(int width);

    // The caption's colour: the palette's window-text colour, which children inherit.
    QColor fontColor() const;
    void setFontColor(const QColor& color);

signals:
    // After every change of size, the first one (as the panel is first shown) included.
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void frameChanged();
    void changeEvent(QEvent* event) override;
    QRect captionLine(const QRect& area) const;

    QString text;
    CaptionLayout grownText;
    TextAlignment textAlignment = TextAlignment::Center;
    BevelCut outer = BevelCut::Raised;
    BevelCut inner = BevelCut::NoBevel;
    int bevel = 1;
    int border = 0;
    bool announceCaption = true;
};
