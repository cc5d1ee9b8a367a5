#include "about/Aboutdlg.h"

void showAboutBox(TAboutBox& box) {
    box.showModal();
}
