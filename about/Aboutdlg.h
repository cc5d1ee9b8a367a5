#pragma once
// The About box: the product's name, version, copyright and icon, and its web site.

#include "platform/modal_form.h"
#include "ui_Aboutdlg.h"

class TAboutBox : public ModalForm, public Ui::AboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void btnOkClick(QObject* Sender);
    void btnSiteClick(QObject* Sender);
};

extern TAboutBox* AboutBox;

// The product's web site, a setting of the build: the site button's caption and the one
// address it ever hands to the desktop.
QString siteAddress();
