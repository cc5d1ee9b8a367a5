#include "widgets/unstorable_input.h"

#include "core/text_codec.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

#include <memory>
#include <string_view>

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
    const std::string_view page = codePageName(filesCodePage());
    return QStringLiteral("The character \u201C%1\u201D (%2) cannot be stored in this calendar's "
                          "files (%3).")
        .arg(shown, code, QLatin1StringView(page.data(), static_cast<qsizetype>(page.size())));
}

void refuseUnstorable(QWidget* editor, const QPoint& caret, char32_t character) {
    QApplication::beep();
    QToolTip::showText(editor->mapToGlobal(caret), unstorableMessage(character), editor);
}

void refuseUnstorableInput(QLineEdit* edit) {
    auto* validator = new StorableTextValidator(edit);
    edit->setValidator(validator);
    const auto caret = [edit] {
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft();
    };
    // Typing, pasting, dropping, composing and undoing pass the validator, which keeps out
    // what the files cannot hold before it goes in. Text set whole passes it too, but stays:
    // the text calls of assistive technology set the edit's text so. Such a text is put
    // back to the last one the files could hold.
    struct Gate {
        QString accepted;
        QString told; // the text the last refusal was shown for
    };
    auto gate = std::make_shared<Gate>(Gate{edit->text(), {}});
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, validator, caret, gate] {
        const char32_t character = validator->takeRefused();
        if (character != 0) {
            gate->told = edit->text();
            refuseUnstorable(edit, caret(), character);
        }
    });
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit, validator, caret, gate](const QString& text) {
                         const bool told = gate->told == text;
                         gate->told.clear();
                         const char32_t character = firstUnstorable(text);
                         if (character == 0) {
                             gate->accepted = text;
                             return;
                         }
                         validator->takeRefused();
                         edit->setText(gate->accepted);
                         if (!told) {
                             refuseUnstorable(edit, caret(), character);
                         }
                     });
}