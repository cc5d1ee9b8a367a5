#include "widgets/spin_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QToolButton>

#include <limits>

namespace {

constexpr int arrowWidth = 15;
constexpr int repeatDelayMs = 400;
constexpr int repeatIntervalMs = 100;

// Focus that comes back with the window, or with a closed popup, is not the user moving
// into or out of the field.
bool movesBetweenControls(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool isControlCharacter(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

bool isNumberCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
}

// Whether a typed text may go into the field: control characters, digits, signs and the
// regional decimal separator.
bool isAcceptedText(const QString& text) {
    if (text == QLocale::system().decimalPoint()) {
        return true;
    }
    for (QChar c : text) {
        if (!isControlCharacter(c) && !isNumberCharacter(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<int> parseWholeNumber(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

// The inner edit: filters typed characters, steps on Up and Down, and reports entry and
// exit to its spin edit.
class SpinEditField : public QLineEdit {
public:
    explicit SpinEditField(SpinEdit* owner) : QLineEdit(owner), spin(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            spin->stepBy(event->key() == Qt::Key_Up ? 1 : -1);
            event->accept();
            return;
        }
        const bool chord =
            event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!chord && !isAcceptedText(event->text())) {
            QApplication::beep();
            event->accept();
            return;
        }
        // Enter goes through the base class, which leaves it to the dialog's default button.
        QLineEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // QLineEdit selects everything when tabbed into; this field keeps the cursor at the
        // end instead, so a typed digit adds to the number rather than replacing it.
        if (hasSelectedText() &&
            (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
             event->reason() == Qt::ShortcutFocusReason)) {
            end(false);
        }
        if (movesBetweenControls(event->reason())) {
            emit spin->entered();
        }
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (movesBetweenControls(event->reason())) {
            spin->leaveField();
        }
    }

private:
    SpinEdit* spin;
};

namespace {

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(repeatDelayMs);
    button->setAutoRepeatInterval(repeatIntervalMs);
    button->setIconSize(QSize(7, 4));
    return button;
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QWidget(parent), field(new SpinEditField(this)),
      up(makeArrow(this, Qt::UpArrow, QStringLiteral("upButton"))),
      down(makeArrow(this, Qt::DownArrow, QStringLiteral("downButton"))) {
    field->setObjectName(QStringLiteral("field"));
    field->setTextMargins(0, 0, arrowWidth, 0);
    setFocusPolicy(field->focusPolicy());
    setFocusProxy(field);
    showNumber(minimum);

    // A press moves the focus into the field before the step, so whatever runs on entry
    // has seen the value first.
    for (QToolButton* button : {up, down}) {
        connect(button, &QToolButton::pressed, this, &SpinEdit::focusFromArrow);
    }
    connect(up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void SpinEdit::setSpokenName(const QString& name) {
    setAccessibleName(name);
    field->setAccessibleName(name);
    up->setAccessibleName(name + QStringLiteral(" up"));
    down->setAccessibleName(name + QStringLiteral(" down"));
}

int SpinEdit::value() const {
    return parseWholeNumber(field->text()).value_or(minimum);
}

void SpinEdit::stepBy(int delta) {
    showNumber(static_cast<long long>(value()) + delta);
}

QSize SpinEdit::sizeHint() const {
    return field->sizeHint() + QSize(arrowWidth, 0);
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    field->setGeometry(rect());
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    const QRect inner = rect().adjusted(frame, frame, -frame, -frame);
    const int half = inner.height() / 2;
    const int left = inner.right() + 1 - arrowWidth;
    up->setGeometry(left, inner.top(), arrowWidth, half);
    down->setGeometry(left, inner.top() + half, arrowWidth, inner.height() - half);
}

void SpinEdit::showNumber(long long v) {
    if (v < minimum) {
        v = minimum;
    } else if (v > maximum) {
        v = maximum;
    }
    field->setText(QString::number(v));
}

void SpinEdit::focusFromArrow() {
    if (!field->hasFocus()) {
        field->setFocus(Qt::OtherFocusReason);
    }
}

void SpinEdit::leaveField() {
    const std::optional<int> number = parseWholeNumber(field->text());
    if (number && (*number < minimum || *number > maximum)) {
        showNumber(*number);
    }
}
