#include "about/Aboutdlg.h"

#include "desktop/dispatch.h"
#include "startup/form_fonts.h"

#include <QDesktopServices>
#include <QShortcut>
#include <QUrl>

TAboutBox* AboutBox = nullptr;

QString siteAddress() {
    return QStringLiteral(VANTRY_SITE_ADDRESS);
}

TAboutBox::TAboutBox(QWidget* parent) : ModalForm(parent) {
    buildForm(this, [this] { setupUi(this); });
    setFixedClientSize(QSize(298, 162));
    setPlacement(Placement::ScreenCenter);
    // No control takes the focus and neither Enter nor Esc closes the box.
    setKeyboardDismiss(false);
    btnSite->setCaption(siteAddress());
    connect(btnOk, &FlatButton::clicked, this, handler([this] { btnOkClick(btnOk); }));
    connect(btnSite, &FlatButton::clicked, this, handler([this] { btnSiteClick(btnSite); }));
    bindKeys();
}

void TAboutBox::bindKeys() {
    // Neither flat button takes the focus, and Enter and Esc do nothing here, so each
    // button has a key of its own.
    const auto bind = [this](const QKeySequence& keys, FlatButton* button, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, handler(action));
        button->setProperty("accessibleShortcut", keys.toString(QKeySequence::NativeText));
    };
    bind(QKeySequence(Qt::ALT | Qt::Key_O), btnOk, [this] { btnOkClick(btnOk); });
    bind(QKeySequence(Qt::ALT | Qt::Key_S), btnSite, [this] { btnSiteClick(btnSite); });
    // With no control focused, a screen reader opening the box speaks its texts and its
    // description but no button: the description names both buttons and their keys.
    QStringList buttons;
    for (FlatButton* button : {btnOk, btnSite}) {
        buttons << QStringLiteral("%1 button, %2.")
                       .arg(button->caption(), button->property("accessibleShortcut").toString());
    }
    setAccessibleDescription(buttons.join(QLatin1Char(' ')));
}

void TAboutBox::btnOkClick(QObject* /*Sender*/) {
    setModalResult(ModalResult::Cancel);
}

void TAboutBox::btnSiteClick(QObject* /*Sender*/) {
    // The desktop opens the address with the user's browser; a failure is not reported.
    QDesktopServices::openUrl(QUrl::fromUserInput(siteAddress()));
}
