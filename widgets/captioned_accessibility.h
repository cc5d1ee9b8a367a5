#pragma once
// Accessibility for our own captioned widgets (the panel and the flat button): their name
// is an explicitly set accessible name or else their caption, read from the widget's
// "caption" property, so a screen reader hears what the widget shows. A widget's
// "accessibleShortcut" property, when set, is read as its key.

class QWidget;

// Installs the accessibility factory for the panel and the flat button; safe to call
// more than once.
void installCaptionedAccessibility();

// Tells assistive technology that the widget's caption, and so its name, has changed.
void notifyCaptionChanged(QWidget* widget);
