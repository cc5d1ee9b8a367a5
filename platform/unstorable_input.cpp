#include "platform/unstorable_input.h"

#include "platform/text_codec.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace {

// Accepts the texts the files can hold and remembers the character of the last one it
// refused, for the line edit's inputRejected to name.
class StorableTextValidator : public QValidator {
public:
    explicit StorableTextValidator(QObject* parent) : QValidator(parent) {}

    State validate(QString& input, int& /*pos*/) const override {
        const char32_t unstorable = firstUnstorable(input);
        if (unstorable == 0) {
            return Acceptable;
        }
        refused = unstorable;
        return Invalid;
    }

    // The character of the last refusal, once; 0 when the last rejection had another cause.
    char32_t takeRefused() {
        const char32_t character = refused;
        refused = 0;
        return character;
    }

private:
    mutable char32_t refused = 0;
};

} // namespace

QString unstorableMessage(char32_t character) {
    const QString shown = QString::fromUcs4(&character, 1);
    const QString code =
        QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("The character \u201C%1\u201D (%2) cannot be stored in this calendar's "
                          "files (%3).")
        .arg(shown, code, codePageName(filesCodePage()));
}

void refuseUnstorable(QWidget* editor, const QPoint& caret, char32_t character) {
    QApplication::beep();
    QToolTip::showText(editor->mapToGlobal(caret), unstorableMessage(character), editor);
}

void refuseUnstorableInput(QLineEdit* edit) {
    auto* validator = new StorableTextValidator(edit);
    edit->setValidator(validator);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, validator] {
        const char32_t character = validator->takeRefused();
        if (character != 0) {
            refuseUnstorable(edit,
                             edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft(),
                             character);
        }
    });
}
