/*
 * Reads and sets the choice through the buttons' own checked states, storing no index.
 */
#include "options/radio_group.h"

#include <QGroupBox>
#include <QRadioButton>

namespace {

QList<QRadioButton*> buttonsOf(const QGroupBox& group) {
    // Direct children only, so buttons in a nested box do not shift the indices.
    return group.findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

int radioGroupIndex(const QGroupBox& group) {
    const QList<QRadioButton*> buttons = buttonsOf(group);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void setRadioGroupIndex(QGroupBox& group, int index) {
    const QList<QRadioButton*> buttons = buttonsOf(group);
    if (index >= 0 && index < buttons.size()) {
        buttons[index]->setChecked(true);
        return;
    }
    // An auto-exclusive button refuses to be unchecked while it is the checked one.
    for (QRadioButton* button : buttons) {
        // Each button's own setting is put back after unchecking, so later clicks still exclude
        // one another where they did before.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
    }
}
