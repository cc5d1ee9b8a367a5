#pragma once
// A whole-number field with lower and upper limits and two arrow buttons at its right.
// Its value is whatever whole number the text holds, so a typed number may stand outside
// the limits until the focus leaves the field; every step and every setValue clamps.

#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

// The whole number a text spells (optional sign, then decimal digits), if it fits an int.
std::optional<int> parseWholeNumber(const QString& text);

class SpinEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int value READ value WRITE setValue)

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int minValue() const { return minimum; }
    void setMinValue(int v) { minimum = v; }
    int maxValue() const { return maximum; }
    void setMaxValue(int v) { maximum = v; }

    // The number in the text, or minValue when the text is not a whole number.
    int value() const;
    // Shows v, or the nearer limit when v lies outside them.
    void setValue(int v) { showNumber(v); }
    // Adds delta to value() and shows the result as setValue does.
    void stepBy(int delta);

    QLineEdit* lineEdit() const { return field; }
    QToolButton* upButton() const { return up; }
    QToolButton* downButton() const { return down; }

    QSize sizeHint() const override;

    // Names the field for assistive technology, and its arrows after it ("... up",
    // "... down").
    void setSpokenName(const QString& name);

signals:
    // The field has received the keyboard focus from another control of its window.
    void entered();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SpinEditField;

    void showNumber(long long v);
    void focusFromArrow();
    void leaveField();

    int minimum = 10;
    int maximum = 2000;
    QLineEdit* field;
    QToolButton* up;
    QToolButton* down;
};
