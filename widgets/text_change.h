#pragma once
// The one span in which two versions of a text differ, for checking what an edit put in and
// for taking it back.

#include <QString>

struct TextChange {
    qsizetype position = 0; // where the span starts in both versions
    qsizetype removed = 0;  // its length in the earlier version
    QString inserted;       // what the later version holds in its place
};

// The shortest span outside of which the two texts are the same; never splits a surrogate
// pair, so the inserted text holds whole characters. Equal texts give an empty change.
TextChange changeBetween(const QString& before, const QString& after);
