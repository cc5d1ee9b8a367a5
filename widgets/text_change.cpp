#include "widgets/text_change.h"

#include <algorithm>

TextChange changeBetween(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) {
        ++prefix;
    }
    // A span that started on the second half of a pair would name half a character.
    if (prefix > 0 && before[prefix - 1].isHighSurrogate() &&
        (prefix < before.size() || prefix < after.size())) {
        --prefix;
    }
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    // Nor one that ended on the first half.
    if (suffix > 0 && after[after.size() - suffix].isLowSurrogate()) {
        --suffix;
    }
    TextChange change;
    change.position = prefix;
    change.removed = before.size() - prefix - suffix;
    change.inserted = after.mid(prefix, after.size() - prefix - suffix);
    return change;
}
