/*
 * Watches for modal windows with a short polling timer and gives each to a callback, a guard or a
 * test failure. ModalAnswer and NoModalExpected register with the single ModalWatch when
 * constructed and leave it when destroyed. The poll claims a new window and posts a call to
 * answer(), which starts the deadline and runs the callback; the window's hide event then releases
 * the claim and stops the deadline. All of this needs a running event loop, which is either the
 * modal window's own or the one inside done().
 */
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

// A dialog ends with the Rejected result, so its exec() returns as if cancelled; another kind of
// window has no result and is only asked to close.
void closeModal(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->done(QDialog::Rejected);
    } else {
        window->close();
    }
}

// A doubled "&&" stands for a literal ampersand, so it is parked as \x01 while the single markers
// are removed: "Save && E&xit" becomes "Save & Exit".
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
    // A property the widget lacks yields an invalid variant and the next name is tried; a
    // "caption" that converts wins even when it is an empty string.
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
// One timer polls while any answer or guard lives. Callbacks run from a posted call, never
// inside the poll, so the poll goes on seeing windows that a callback opens.
//
// A window it has handed out stays claimed until it is hidden: the program's dialogs are
// hidden between showings, and each showing is a new window to answer.
class ModalWatch : public QObject {
public:
    static ModalWatch& instance() {
        // Never destroyed: it may outlive the application object.
        static auto* watch = new ModalWatch;
        return *watch;
    }

    void add(ModalAnswer* answer) {
        answers.push_back(answer);
        // A new answer is in both lists: it leaves waiting when a window is assigned to it, but
        // stays in answers until its destructor runs.
        waiting.push_back(answer);
        startPolling();
    }

    void add(NoModalExpected* guard) {
        guards.push_back(guard);
        startPolling();
    }

    void remove(ModalAnswer* answer) {
        erase(answers, answer);
        erase(waiting, answer);
        // The claim stays behind without an owner, so a window that is still open is not handed
        // out a second time and its later hide notifies nobody.
        for (Claim& claim : claims) {
            if (claim.owner == answer) {
                claim.owner = nullptr;
            }
        }
        stopPollingWhenAlone();
    }

    void remove(NoModalExpected* guard) {
        erase(guards, guard);
        stopPollingWhenAlone();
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
        // The filter only observes; returning true would keep the event from the window itself.
        return false;
    }

private:
    struct Claim {
        // Turns null when the window is destroyed, which lets newModal() drop the claim.
        QPointer<QWidget> window;
        ModalAnswer* owner;
    };

    ModalWatch() {
        QObject::connect(&timer, &QTimer::timeout, this, [this] { poll(); });
    }

    template <class T> static void erase(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

    void startPolling() {
        if (!timer.isActive()) {
            timer.start(kPollMs);
        }
    }

    // Answers that have already run count as well, so a surprise window that follows an answered
    // one is still noticed.
    void stopPollingWhenAlone() {
        if (answers.empty() && guards.empty()) {
            timer.stop();
        }
    }

    // Returns the active modal window unless it is already claimed. A window opened on top of a
    // claimed one becomes the active one, so nested windows are found in turn.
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

    void claim(QWidget* window, ModalAnswer* owner) {
        claims.push_back({window, owner});
        window->installEventFilter(this);
    }

    void poll() {
        QWidget* window = newModal();
        if (window == nullptr) {
            return;
        }
        if (!waiting.empty()) {
            ModalAnswer* answer = waiting.front();
            waiting.erase(waiting.begin());
            claim(window, answer);
            // The window may be destroyed before the posted call runs, so the call holds a pointer
            // that turns null.
            QPointer<QWidget> target(window);
            QMetaObject::invokeMethod(
                this,
                [this, answer, target] {
                    // The answer may be gone by now too. Its address is looked up in the list
                    // before it is used, because a raw pointer cannot tell.
                    if (std::find(answers.begin(), answers.end(), answer) == answers.end()) {
                        return;
                    }
                    if (!target || !target->isVisible()) {
                        // Closed before the answer came to it: wait for the next one.
                        waiting.insert(waiting.begin(), answer);
                        return;
                    }
                    answer->answer(target);
                },
                Qt::QueuedConnection);
        } else if (!guards.empty()) {
            // The claim must come before the window is closed: the hide that follows finds it and
            // removes it. A claim made afterwards would linger and make the next showing of the
            // same window go unnoticed.
            claim(window, nullptr);
            // With several guards alive, the oldest one records the window.
            guards.front()->record(window);
        } else {
            claim(window, nullptr);
            // Described first, while the window is certain to exist.
            const QString what = describeModal(window);
            closeModal(window);
            QTest::qFail(qPrintable(QStringLiteral("modal window with no answer waiting: ") + what),
                         __FILE__, __LINE__);
        }
    }

    QTimer timer;
    std::vector<ModalAnswer*> answers;
    // Oldest first. An answer whose window closed too early goes back to the front and keeps its
    // turn.
    std::vector<ModalAnswer*> waiting;
    std::vector<NoModalExpected*> guards;
    std::vector<Claim> claims;
};

ModalAnswer::ModalAnswer(Callback answerCallback, int timeout)
    : callback(std::move(answerCallback)), timeoutMs(timeout),
      deadline(std::make_unique<QTimer>()) {
    deadline->setSingleShot(true);
    // The deadline belongs to this answer and dies with it, so the captured pointer cannot outlive
    // the object. It is started by answer(), not here: time spent waiting for a window to appear
    // does not count.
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
    ModalWatch::instance().add(this);
}

ModalAnswer::~ModalAnswer() {
    ModalWatch::instance().remove(this);
}

void ModalAnswer::answer(QWidget* window) {
    target = window;
    // Started before the callback, which may itself run an event loop, for instance when its click
    // opens another window. If the callback closes the window, closed() stops the timer before the
    // callback returns.
    deadline->start(timeoutMs);
    callback(window);
    finished = true;
    // A failed check in the callback usually leaves the window open, and the test would then stay
    // blocked in that window's loop.
    if (QTest::currentTestFailed() && target && target->isVisible()) {
        closeModal(target);
    }
}

void ModalAnswer::closed() {
    deadline->stop();
}

// Waiting processes events, so polling and posted answers continue meanwhile. The result is false
// when timeoutMs passes without the callback having finished.
bool ModalAnswer::done() {
    return finished || QTest::qWaitFor([this] { return finished; }, timeoutMs);
}

NoModalExpected::NoModalExpected() {
    ModalWatch::instance().add(this);
}

NoModalExpected::~NoModalExpected() {
    ModalWatch::instance().remove(this);
}

void NoModalExpected::record(QWidget* window) {
    windows << describeModal(window);
    qWarning("unexpected modal window: %s", qPrintable(windows.back()));
    closeModal(window);
}

// The callback writes to observed, which is declared before answer and therefore exists by the
// time answer registers. The description is taken before the click, since pressing OK closes the
// box.
ExpectMessageBox::ExpectMessageBox(QString caption, QString text)
    : expected(caption + QLatin1Char('|') + text), answer([this](QWidget* box) {
          observed = describeModal(box);
          pressButton(box, QStringLiteral("OK"));
      }) {}

bool ExpectMessageBox::matched() {
    // done() must be evaluated first, because observed is filled in only while it waits or
    // earlier.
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
        // The first match of any kind is kept until a visible button also matches. A label reading
        // "OK" thus gives way to a visible OK button, and among several visible matching buttons
        // the last one is pressed.
        if ((named || captioned) && (found == nullptr || (isButton && widget->isVisible()))) {
            found = widget;
        }
    }
    if (found == nullptr || !found->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("no enabled button \"%1\" in %2; buttons: %3")
                                    .arg(objectNameOrText, describeModal(modal),
                                         available.join(QStringLiteral(", ")))),
                     __FILE__, __LINE__);
        // qFail() only records the failure and does not leave the function.
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(found)) {
        button->click();
    } else {
        // Other widgets have no click(), so they get a real press and release at their centre, in
        // their own coordinates.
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
