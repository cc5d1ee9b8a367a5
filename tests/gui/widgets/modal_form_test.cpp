// Forms with a modal result: how each way of closing sets the result, placement, keyboard.

#include "tests/support/modal_answer.h"
#include "widgets/modal_form.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

// The macro has to stand outside every namespace and ahead of the first use in addColumn or
// QFETCH. It names the full type; the Action alias further down is the same type and is covered by
// it.
Q_DECLARE_METATYPE(std::function<void(QWidget*)>)

namespace {

// A form with the two standard buttons, as the program's dialogs have them.
class TestForm : public ModalForm {
public:
    TestForm() {
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("btnOK"));
        // The default button is the one Enter presses while the keyboard may dismiss the form.
        ok->setDefault(true);
        ok->move(10, 10);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("btnCancel"));
        cancel->move(100, 10);
        connect(ok, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::Ok); });
        connect(cancel, &QPushButton::clicked, this,
                [this] { setModalResult(ModalResult::Cancel); });
        setFixedClientSize(QSize(240, 80));
    }

    using ModalForm::setKeyboardDismiss;
    using ModalForm::setPlacement;

    // Counts over the life of the form and is not reset between showings.
    int activations = 0;

protected:
    void activated() override { ++activations; }
};

using Action = std::function<void(QWidget*)>;

void press(QWidget* form, const char* name) {
    pressButton(form, QString::fromLatin1(name));
}

} // namespace

class ModalFormTest : public QObject {
    Q_OBJECT
private slots:
    void eachWayOfClosingGivesItsResult_data();
    void eachWayOfClosingGivesItsResult();
    void aResultOfNoneKeepsTheFormOpen();
    void escapeAndEnterDoNothingWhenTheKeyboardCannotDismiss();
    void timersKeepTickingWhileTheFormIsShown();
    void eachShowingActivatesTheForm();
    void theFormIsPlacedAtEveryShowing_data();
    void theFormIsPlacedAtEveryShowing();
    void theClientSizeIsFixed();
    void aShowingFormCannotBeShownAgain();
};

void ModalFormTest::eachWayOfClosingGivesItsResult_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("OK button") << Action([](QWidget* f) { press(f, "btnOK"); })
                               << int(ModalForm::Ok);
    QTest::newRow("Cancel button")
        << Action([](QWidget* f) { press(f, "Cancel"); }) << int(ModalForm::Cancel);
    // The key is sent to the form and not to the button, so this row shows that the form itself
    // passes Enter on to its default button.
    QTest::newRow("Enter presses the default button")
        << Action([](QWidget* f) { QTest::keyClick(f, Qt::Key_Return); }) << int(ModalForm::Ok);
    QTest::newRow("Escape") << Action([](QWidget* f) { QTest::keyClick(f, Qt::Key_Escape); })
                            << int(ModalForm::Cancel);
    QTest::newRow("frame close") << Action([](QWidget* f) { f->close(); })
                                 << int(ModalForm::Cancel);
    // Called through QDialog, as Qt's own code would do it, so the dialog's standard ways of
    // closing must end in the form's results as well.
    QTest::newRow("reject") << Action([](QWidget* f) { qobject_cast<QDialog*>(f)->reject(); })
                            << int(ModalForm::Cancel);
    QTest::newRow("accept") << Action([](QWidget* f) { qobject_cast<QDialog*>(f)->accept(); })
                            << int(ModalForm::Ok);
    // A result need not be one of the named ones; other numbers come back from showModal()
    // unchanged.
    QTest::newRow("another result")
        << Action([](QWidget* f) { qobject_cast<ModalForm*>(f)->setModalResult(7); }) << 7;
}

void ModalFormTest::eachWayOfClosingGivesItsResult() {
    QFETCH(Action, action);
    QFETCH(int, result);
    TestForm form;
    Qt::WindowModality modality = Qt::NonModal;
    // The answer has to be set up before showModal(), which does not return until the form closes.
    // Its function runs while the form is open and must see to it that the form closes.
    ModalAnswer answer([&](QWidget* modal) {
        QCOMPARE(modal, &form);
        // Noted while the form is open, because the check below runs only after it has closed.
        modality = modal->windowModality();
        action(modal);
    });
    QCOMPARE(form.showModal(), result);
    QVERIFY(answer.done());
    QCOMPARE(form.modalResult(), result);
    QVERIFY(!form.isVisible());
    QCOMPARE(modality, Qt::ApplicationModal);
}

void ModalFormTest::aResultOfNoneKeepsTheFormOpen() {
    TestForm form;
    bool stillOpen = false;
    ModalAnswer answer([&](QWidget*) {
        form.setModalResult(ModalForm::NoResult);
        // Waiting runs the event loop, so a close that was merely queued would have happened
        // before the visibility is read.
        QTest::qWait(20);
        stillOpen = form.isVisible();
        // A real result is still needed to end the showing; without it showModal() below would not
        // return.
        press(&form, "btnOK");
    });
    QCOMPARE(form.showModal(), int(ModalForm::Ok));
    QVERIFY(stillOpen);
}

void ModalFormTest::escapeAndEnterDoNothingWhenTheKeyboardCannotDismiss() {
    TestForm form;
    form.setKeyboardDismiss(false);
    bool stillOpen = false;
    ModalAnswer answer([&](QWidget*) {
        QTest::keyClick(&form, Qt::Key_Escape);
        QTest::keyClick(&form, Qt::Key_Return);
        // The Enter key of the number pad has a key code of its own and must be refused as well.
        QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier);
        // QDialog turns Escape into a call of reject(), so the ban has to hold for a direct call
        // too.
        form.reject();
        QTest::qWait(20);
        stillOpen = form.isVisible();
        // Closing the window is not a keyboard dismissal. It still works and gives Cancel, which
        // leaves the user a way out.
        form.close();
    });
    QCOMPARE(form.showModal(), int(ModalForm::Cancel));
    QVERIFY(stillOpen);
}

void ModalFormTest::timersKeepTickingWhileTheFormIsShown() {
    TestForm form;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    int ticksSeen = 0;
    ModalAnswer answer([&](QWidget*) {
        const int before = ticks;
        // Counted from the value at the start of the answer, so ticks from before the form was
        // open do not help. Three more must arrive while its modal loop is running.
        QVERIFY(QTest::qWaitFor([&] { return ticks >= before + 3; }));
        ticksSeen = ticks - before;
        press(&form, "btnOK");
    });
    form.showModal();
    QVERIFY(answer.done());
    QVERIFY(ticksSeen >= 3);
}

void ModalFormTest::eachShowingActivatesTheForm() {
    TestForm form;
    for (int showing = 1; showing <= 2; ++showing) {
        int activationsWhileShown = 0;
        ModalAnswer answer([&](QWidget*) {
            // Activation can follow the showing with a delay, so it is waited for. The exact
            // comparison after closing then also catches a form activated twice in one showing.
            QVERIFY(QTest::qWaitFor([&] { return form.activations >= showing; }));
            activationsWhileShown = form.activations;
            press(&form, "btnOK");
        });
        form.showModal();
        QVERIFY(answer.done());
        QCOMPARE(activationsWhileShown, showing);
    }
}

void ModalFormTest::theFormIsPlacedAtEveryShowing_data() {
    QTest::addColumn<bool>("designed");
    QTest::newRow("centred on the screen") << false;
    QTest::newRow("at the designed position") << true;
}

void ModalFormTest::theFormIsPlacedAtEveryShowing() {
    QFETCH(bool, designed);
    TestForm form;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (designed) {
        // Set once, ahead of both showings, so the second one has to apply the placement again by
        // itself.
        form.setPlacement(ModalForm::Placement::Designed, QPoint(210, 165));
    } else {
        form.setPlacement(ModalForm::Placement::ScreenCenter);
    }
    for (int showing = 0; showing < 2; ++showing) {
        QRect frame;
        ModalAnswer answer([&](QWidget*) {
            // Read before the move below, and with the window frame included, since it is the
            // frame that is placed.
            frame = form.frameGeometry();
            // The user drags it away; the next showing puts it back.
            form.move(3, 4);
            press(&form, "btnOK");
        });
        form.showModal();
        QVERIFY(answer.done());
        if (designed) {
            QCOMPARE(frame.topLeft(), QPoint(210, 165));
        } else {
            // One pixel of slack for whole-number centres: a QRect 240 wide starting at 0 has its
            // centre at 119, not 119.5.
            QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
            QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
        }
    }
}

void ModalFormTest::theClientSizeIsFixed() {
    TestForm form;
    // The size holds before the form is ever shown, and equal minimum and maximum sizes keep it
    // from being resized.
    QCOMPARE(form.size(), QSize(240, 80));
    QCOMPARE(form.minimumSize(), QSize(240, 80));
    QCOMPARE(form.maximumSize(), QSize(240, 80));
}

void ModalFormTest::aShowingFormCannotBeShownAgain() {
    TestForm form;
    bool refused = false;
    ModalAnswer answer([&](QWidget*) {
        // The exception is caught inside the answer, because Qt does not support exceptions that
        // pass through its event loop.
        try {
            form.showModal();
        } catch (const std::runtime_error&) {
            refused = true;
        }
        press(&form, "btnOK");
    });
    // The refused call must not disturb the showing already under way, which still ends with its
    // own result.
    QCOMPARE(form.showModal(), int(ModalForm::Ok));
    QVERIFY(refused);
}

QTEST_MAIN(ModalFormTest)
#include "modal_form_test.moc"
