/*
 * Runs changeBetween over a table of text pairs and checks the single span it reports: where it
 * starts, how much of the earlier text it removes and what it inserts. Each result is also applied
 * backwards to the later text, which must give the earlier one.
 */
#include "widgets/text_change.h"

#include <gtest/gtest.h>

namespace {

// Position and removed count UTF-16 units, so an emoji counts as two.
struct ChangeCase {
    const char* name;
    const char16_t* before;
    const char16_t* after;
    qsizetype position;
    qsizetype removed;
    const char16_t* inserted;
};

// Equal texts report an empty span at their end, hence position 3 for "abc". For "aa" to "aaa" the
// common beginning is used up first, which puts the insertion at 2 rather than 0.
TEST(TextChange, FindsTheOneSpanThatDiffers) {
    const ChangeCase cases[] = {
        {"equal", u"abc", u"abc", 3, 0, u""},
        {"both empty", u"", u"", 0, 0, u""},
        {"typed at the end", u"abc", u"abcd", 3, 0, u"d"},
        {"typed in the middle", u"abc", u"abXc", 2, 0, u"X"},
        {"deleted", u"abcd", u"ad", 1, 2, u""},
        {"replaced", u"abcd", u"aXYd", 1, 2, u"XY"},
        {"everything replaced", u"abc", u"xyz", 0, 3, u"xyz"},
        {"set into an empty text", u"", u"\u4f1a\u8b70", 0, 0, u"\u4f1a\u8b70"},
        {"a repeated letter is one insertion", u"aa", u"aaa", 2, 0, u"a"},
        // An emoji whose high half matches the one before it: the span starts on the pair.
        {"pair sharing its first half", u"\U0001F600", u"\U0001F601\U0001F600", 0, 0,
         u"\U0001F601"},
        {"pair sharing both halves", u"\U0001F600", u"\U0001F640\U0001F600", 0, 0, u"\U0001F640"},
        // A lone second half made whole: the span ends after the pair.
        {"pair made whole at its end", u"a\xDE00", u"a\U0001F600", 1, 1, u"\U0001F600"},
        {"pair made whole at its start", u"a\xD83D", u"a\U0001F600", 1, 1, u"\U0001F600"},
        {"pair replaced by another", u"a\U0001F600b", u"a\U0001F601b", 1, 2, u"\U0001F601"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = QString::fromUtf16(c.before);
        const QString after = QString::fromUtf16(c.after);
        const TextChange change = changeBetween(before, after);
        EXPECT_EQ(change.position, c.position);
        EXPECT_EQ(change.removed, c.removed);
        EXPECT_EQ(change.inserted, QString::fromUtf16(c.inserted));
        // The span put back gives the earlier text again.
        QString restored = after;
        // For "abcd" to "aXYd", the two units at 1 are replaced by "bc".
        restored.replace(change.position, change.inserted.size(),
                         before.mid(change.position, change.removed));
        EXPECT_EQ(restored, before);
    }
}

} // namespace
