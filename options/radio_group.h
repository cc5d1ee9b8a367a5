#pragma once
// A group box of radio buttons used as one choice: the index of its checked button among its
// radio buttons, in the order they were created, or -1 when none is checked.

class QGroupBox;

int radioGroupIndex(const QGroupBox& group);

// Checks the button at index; -1, or any index that names no button, unchecks them all.
void setRadioGroupIndex(QGroupBox& group, int index);
