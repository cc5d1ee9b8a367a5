#include "tests/support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPollMs = 10;

void closeModal(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->done(QDialog::Rejected);
    } else {
        window->close();
    }
}

QString withoutAccessKey(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QString captionOf(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    for (const char* name : {"caption", "text"}) {
        const QVariant value = widget->property(name);
        if (value.canConvert<QString>()) {
            return value.toString();
        }
    }
    return {};
}

} // namespace

// Hands each new modal window to the oldest waiting answer, or else to a NoModalExpected.
// A window it has handed out stays claimed until it is hidden: the program's dialogs are
// hidden between showings, and each showing is a new window to answer.
class ModalWatch : public QObject {
public:
    static ModalWatch& instance() {
        // Never destroyed: it may outlive the application object.
        static auto* watch = new ModalWatch;
        return *watch;
    }

    std::vector<ModalAnswer*> waiting;

    QWidget* newModal() {
        claims.erase(std::remove_if(claims.begin(), claims.end(),
                                    [](const Claim& claim) { return !claim.window; }),
                     claims.end());
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr ||
            std::any_of(claims.begin(), claims.end(),
                        [window](const Claim& claim) { return claim.window == window; })) {
            return nullptr;
        }
        return window;
    }

    void poll(ModalAnswer* answer) {
        QWidget* window = newModal();
        if (window == nullptr || waiting.empty() || waiting.front() != answer) {
            return;
        }
        waiting.erase(waiting.begin());
        claim(window, answer);
        answer->answer(window);
    }

    void poll(NoModalExpected* guard) {
        QWidget* window = newModal();
        if (window == nullptr || !waiting.empty()) {
            return;
        }
        claim(window, nullptr);
        guard->record(window);
    }

    void forget(ModalAnswer* answer) {
        waiting.erase(std::remove(waiting.begin(), waiting.end(), answer), waiting.end());
        for (Claim& claim : claims) {
            if (claim.owner == answer) {
                claim.owner = nullptr;
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            const auto closed =
                std::find_if(claims.begin(), claims.end(),
                             [watched](const Claim& c) { return c.window == watched; });
            if (closed != claims.end()) {
                if (closed->owner != nullptr) {
                    closed->owner->closed();
                }
                watched->removeEventFilter(this);
                claims.erase(closed);
            }
        }
        return false;
    }

private:
    struct Claim {
        QPointer<QWidget> window;
        ModalAnswer* owner;
    };

    void claim(QWidget* window, ModalAnswer* owner) {
        claims.push_back({window, owner});
        window->installEventFilter(this);
    }

    std::vector<Claim> claims;
};

ModalAnswer::ModalAnswer(Callback answerCallback, int timeout)
    : callback(std::move(answerCallback)), timeoutMs(timeout), poll(std::make_unique<QTimer>()),
      deadline(std::make_unique<QTimer>()) {
    ModalWatch::instance().waiting.push_back(this);
    QObject::connect(poll.get(), &QTimer::timeout, [this] { ModalWatch::instance().poll(this); });
    poll->start(kPollMs);
    deadline->setSingleShot(true);
    QObject::connect(deadline.get(), &QTimer::timeout, [this] {
        if (target && target->isVisible()) {
            const QString what = describeModal(target);
            closeModal(target);
            QTest::qFail(qPrintable(QStringLiteral("modal window still open after %1 ms: %2")
                                        .arg(timeoutMs)
                                        .arg(what)),
                         __FILE__, __LINE__);
        }
    });
}

ModalAnswer::~ModalAnswer() {
    ModalWatch::instance().forget(this);
}

void ModalAnswer::answer(QWidget* window) {
    // The poll timer stops first: a timer does not fire again while its own slot runs, and
    // the callback may open further windows that other answers have to see.
    poll->stop();
    target = window;
    deadline->start(timeoutMs);
    callback(window);
    finished = true;
    if (QTest::currentTestFailed() && target && target->isVisible()) {
        closeModal(target);
    }
}

void ModalAnswer::closed() {
    deadline->stop();
}

bool ModalAnswer::done() {
    return finished || QTest::qWaitFor([this] { return finished; }, timeoutMs);
}

NoModalExpected::NoModalExpected() : poll(std::make_unique<QTimer>()) {
    QObject::connect(poll.get(), &QTimer::timeout, [this] { ModalWatch::instance().poll(this); });
    poll->start(kPollMs);
}

NoModalExpected::~NoModalExpected() = default;

void NoModalExpected::record(QWidget* window) {
    windows << describeModal(window);
    qWarning("unexpected modal window: %s", qPrintable(windows.back()));
    closeModal(window);
}

ExpectMessageBox::ExpectMessageBox(QString caption, QString text)
    : expected(caption + QLatin1Char('|') + text), answer([this](QWidget* box) {
          observed = describeModal(box);
          pressButton(box, QStringLiteral("OK"));
      }) {}

bool ExpectMessageBox::matched() {
    return answer.done() && observed == expected;
}

void pressButton(QWidget* modal, const QString& objectNameOrText) {
    QWidget* found = nullptr;
    QStringList available;
    for (QWidget* widget : modal->findChildren<QWidget*>()) {
        const QString caption = captionOf(widget);
        const bool isButton = qobject_cast<QAbstractButton*>(widget) != nullptr;
        if (isButton) {
            available << (widget->objectName().isEmpty() ? caption : widget->objectName());
        }
        const bool named = widget->objectName() == objectNameOrText;
        const bool captioned =
            !caption.isEmpty() &&
            (caption == objectNameOrText || withoutAccessKey(caption) == objectNameOrText);
        if ((named || captioned) && (found == nullptr || (isButton && widget->isVisible()))) {
            found = widget;
        }
    }
    if (found == nullptr || !found->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("no enabled button \"%1\" in %2; buttons: %3")
                                    .arg(objectNameOrText, describeModal(modal),
                                         available.join(QStringLiteral(", ")))),
                     __FILE__, __LINE__);
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(found)) {
        button->click();
    } else {
        QTest::mouseClick(found, Qt::LeftButton, Qt::NoModifier, found->rect().center());
    }
}

QString messageBoxText(QWidget* modal) {
    const auto* box = qobject_cast<QMessageBox*>(modal);
    return box != nullptr ? box->text() : QString();
}

QString describeModal(QWidget* modal) {
    return modal->windowTitle() + QLatin1Char('|') + messageBoxText(modal);
}
