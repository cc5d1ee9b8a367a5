#pragma once
// Start-up measure. Buys: two font look-ups fewer while the main window is built (as
// measured when it was added, each look-up of a font not used before costs a font engine).
// Costs: forms are built through buildForm instead of their generated setupUi alone, and a
// form's font sizes live in a dynamic property that this file reads.

#include <functional>

class QWidget;

// Form definitions give font sizes as character heights in pixels (a dynamic property
// "fontPixelSize"), which the form format itself cannot express.
//
// Builds a form with setUp (the generated setupUi) so that each size takes effect the
// moment the form sets it: the widgets created after it inherit the final size, and no font
// is looked up at the format's default size only to be replaced (each look-up of a new font
// costs the program's start-up a font engine). Then applies every size once more, parents
// first, for a widget whose definition sets its font after its size.
void buildForm(QWidget* root, const std::function<void()>& setUp);

// Applies the sizes to root and every descendant, parents first so children inherit the
// size they do not set.
void applyFormFontSizes(QWidget* root);
