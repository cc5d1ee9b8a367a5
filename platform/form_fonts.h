#pragma once

class QWidget;

// Form definitions give font sizes as character heights in pixels (a dynamic property
// "fontPixelSize"), which the form format itself cannot express; this applies them to root
// and every descendant, parents first so children inherit the size they do not set.
void applyFormFontSizes(QWidget* root);
