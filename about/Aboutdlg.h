#pragma once
// The About box: the product's name, version, copyright and icon, and its web site.

#include "widgets/modal_form.h"
// The build makes the form header while moc reads this one, so moc could meet it half
// written; moc needs nothing from it, and the compiler sees it once it is whole.
#ifndef Q_MOC_RUN
#include "ui_Aboutdlg.h"
#endif

class TAboutBox : public ModalForm, public Ui::AboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void btnOkClick(QObject* Sender);
    void btnSiteClick(QObject* Sender);

private:
    void bindKeys();
};

extern TAboutBox* AboutBox;

// Shows the About box until the user closes it.
void showAboutBox(TAboutBox& box);

// The product's web site, a setting of the build: the site button's caption and the one
// address it ever hands to the desktop.
QString siteAddress();
