#pragma once
// The pick list as a screen reader reads it: a combo box whose text is the chosen entry,
// so the reader speaks the value with the name ("Year combo box 2027") and speaks the new
// entry when the choice changes. Qt's own combo box interface offers its value only
// through a selection interface that its AT-SPI bridge does not carry.

class PickList;

// Installs the interface factory for PickList; safe to call more than once.
void installPickListAccessibility();

// Tells assistive technology that another entry is chosen now.
void announcePickListChoice(PickList& list);
