#pragma once
// Answers the program's modal windows from inside their own event loops, so a test that
// opens one never blocks:
//
//     ModalAnswer answer([](QWidget* box) { pressButton(box, QStringLiteral("OK")); });
//     button->click();              // opens a modal box; the answer runs inside its loop
//     QVERIFY(answer.done());
//
// Each answer takes one modal window: the next one that comes up after the answer is made.
// Several answers alive at once take the windows in the order the answers were made. The
// test fails, and the window is closed so the test goes on, when a window is still open
// after its answer's time is up, is left open by a callback that failed the test, or comes
// up while answers live but none is left waiting for it.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class ModalAnswer {
public:
    using Callback = std::function<void(QWidget* modal)>;

    explicit ModalAnswer(Callback callback, int timeoutMs = 5000);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // True once the callback has run. Until then it waits for a modal window to come up, at
    // most the timeout.
    bool done();

    // The window the callback ran on, while it exists.
    QWidget* modal() const { return target; }

private:
    friend class ModalWatch;
    void answer(QWidget* window);
    void closed();

    Callback callback;
    int timeoutMs;
    bool finished = false;
    QPointer<QWidget> target;
    std::unique_ptr<QTimer> deadline;
};

// Fails nothing by itself: every modal window that comes up while it lives and that no
// ModalAnswer takes is recorded and closed at once. clean() tells whether there was none.
class NoModalExpected {
public:
    NoModalExpected();
    ~NoModalExpected();
    NoModalExpected(const NoModalExpected&) = delete;
    NoModalExpected& operator=(const NoModalExpected&) = delete;

    bool clean() const { return windows.isEmpty(); }
    // "caption|text" of each window that came up.
    QStringList seen() const { return windows; }

private:
    friend class ModalWatch;
    void record(QWidget* window);

    QStringList windows;
};

// Answers the next modal window by recording its caption and text and pressing its OK
// button. matched() waits for it as ModalAnswer::done() does.
class ExpectMessageBox {
public:
    ExpectMessageBox(QString caption, QString text);

    bool matched();
    // "caption|text" of the window that came up, empty when none did; for failure messages.
    QString seen() const { return observed; }

private:
    QString expected;
    QString observed;
    ModalAnswer answer;
};

// Presses the button of modal whose object name or caption (access-key '&' left out) is
// objectNameOrText: "OK" finds "&OK". Also finds widgets that are not QAbstractButton by
// object name or by a "caption" or "text" property, and clicks them with the mouse. Fails
// the test when there is no such enabled button.
void pressButton(QWidget* modal, const QString& objectNameOrText);

// The text of a QMessageBox; empty for any other window.
QString messageBoxText(QWidget* modal);

// "caption|text" of a modal window, as NoModalExpected and ExpectMessageBox record it.
QString describeModal(QWidget* modal);
