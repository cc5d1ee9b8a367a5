#pragma once
// A flat button: a picture and a caption lying on the parent, with no frame, background
// or keyboard focus of its own. While the mouse is over it the caption takes the font
// colour, the picture shows in colour and, with boShowBevel, a raised one-pixel frame
// appears; while the left button is held on it with the pointer inside, the frame is
// sunken and the contents move one pixel right and down. It clicks when the left button
// pressed on it is released over it.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class FlatButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QPixmap bitmap READ bitmap WRITE setBitmap)
    Q_PROPERTY(QPixmap ibitmap READ ibitmap WRITE setIbitmap)
    Q_PROPERTY(ButtonLayout layout READ buttonLayout WRITE setLayout)
    Q_PROPERTY(ButtonOptions options READ options WRITE setOptions)
    Q_PROPERTY(QColor unselectedFontColor READ unselectedFontColor WRITE setUnselectedFontColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    enum ButtonLayout { blBitmapTop, blBitmapLeft };
    Q_ENUM(ButtonLayout)
    enum ButtonOption { boMonoDisplay = 0x1, boPopupMark = 0x2, boShowBevel = 0x4 };
    Q_DECLARE_FLAGS(ButtonOptions, ButtonOption)
    Q_FLAG(ButtonOptions)

    explicit FlatButton(QWidget* parent = nullptr);

    QString caption() const { return text; }
    void setCaption(const QString& caption);

    // The picture in colour; the colour of its top-left pixel is transparent.
    QPixmap bitmap() const { return colourSource; }
    void setBitmap(const QPixmap& bitmap);
    // The shaded picture shown at rest with boMonoDisplay. When none is set it is derived
    // from the colour picture (see glyph_images.h).
    QPixmap ibitmap() const { return shadedSource; }
    void setIbitmap(const QPixmap& ibitmap);

    ButtonLayout buttonLayout() const { return pictureLayout; }
    void setLayout(ButtonLayout layout);
    using QWidget::setLayout;

    // boPopupMark marks a button with a drop-down menu; no menu can be attached, so it
    // never draws anything.
    ButtonOptions options() const { return buttonOptions; }
    void setOptions(ButtonOptions options);

    QColor unselectedFontColor() const { return restColour; }
    void setUnselectedFontColor(const QColor& color);
    // The caption's colour while the mouse is over the button: the palette's window text.
    QColor fontColor() const;
    void setFontColor(const QColor& color);

    // The state the button shows: the mouse over it, and the left button held on it with
    // the pointer inside.
    bool isHot() const { return pointerInside && isEnabled(); }
    bool isDown() const { return leftHeld && isHot(); }

    QSize sizeHint() const override;

public slots:
    // Raises clicked() as a completed mouse click would.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void preparePictures();
    void setPointerInside(bool inside);
    QSize pictureSize() const;

    QString text;
    QPixmap colourSource;
    QPixmap shadedSource;
    QPixmap colourPicture;
    QPixmap shadedPicture;
    ButtonLayout pictureLayout = blBitmapTop;
    ButtonOptions buttonOptions;
    QColor restColour = QColor(128, 128, 128);
    bool pointerInside = false;
    bool leftHeld = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FlatButton::ButtonOptions)
