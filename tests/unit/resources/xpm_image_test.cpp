// The XPM decoder against Qt's own XPM reader, and what it refuses.

#include "resources/xpm_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds pointers only. The string literals they point to live as long as the program, so nothing
// is copied or freed.
struct Picture {
    const char* name;
    std::vector<const char*> lines;
};

// QImage's comparison treats images of different formats as unequal, so both sides are brought to
// one format and the pixels alone decide.
QImage asArgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(XpmImage, decodesAsQtsReaderDoes) {
    // The header line gives width, height, number of colours and characters per pixel: "3 2 2 1"
    // is followed by two colour lines and two rows of three characters.
    const std::vector<Picture> pictures = {
        {"one character per pixel, opaque",
         {"3 2 2 1", "a c #FF0000", "b c #0000ff", "aba", "bab"}},
        {"None is transparent", {"2 2 2 1", "  c None", ". c #808000", " .", ". "}},
        {"two characters per pixel, a space in the keys",
         {"2 2 3 2", "a  c #000000", " b c #FFFFFF", "ab c #C0C0C0", "a  b", "aba "}},
        {"short and long hex forms",
         {"3 1 3 1", "x c #F0A", "y c #12345678ABCD", "z c #ABCDEF", "xyz"}},
        {"a hot spot after the header", {"1 1 1 1 0 0", "q c #008000", "q"}},
        {"the colour visual chosen over the mono one",
         {"2 1 2 1", "a m #FFFFFF c #800000", "b g #00FF00", "ab"}},
        {"rows longer than the width", {"1 2 1 1", "w c #FFFFFF", "w/* x */", "ww"}},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const QImage ours = xpmImage(picture.lines);
        // Qt's reader gets a bare pointer without a line count and relies on the header for it.
        // Therefore only complete pictures belong in this table; the short ones go to xpmImage()
        // alone.
        const QImage qts(picture.lines.data());
        // Two null images compare equal, so without these checks a picture refused by both readers
        // would pass.
        ASSERT_FALSE(qts.isNull());
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(asArgb(ours), asArgb(qts));
    }
}

TEST(XpmImage, keepsAlphaOnlyWhenAColourIsNone) {
    const std::vector<const char*> opaque = {"1 1 1 1", "a c #102030", "a"};
    // The lower-case "none" is deliberate here: the word counts in any case, as "None" in the
    // table above.
    const std::vector<const char*> clear = {"2 1 2 1", "a c #102030", "b c none", "ab"};
    EXPECT_EQ(xpmImage(opaque).format(), QImage::Format_RGB32);
    const QImage withAlpha = xpmImage(clear);
    EXPECT_EQ(withAlpha.format(), QImage::Format_ARGB32);
    // qRgb() sets alpha to 255, so this also shows that a normal colour stays opaque next to a
    // transparent one.
    EXPECT_EQ(withAlpha.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(qAlpha(withAlpha.pixel(1, 0)), 0);
}

TEST(XpmImage, refusesWhatIsNotSuchAPicture) {
    // A refusal is a null image and not an exception. Most rows differ from a valid picture in one
    // point. With fewer colour lines than colours, the pixel row "a" stands where the second
    // colour is due. The picture with five characters per pixel is consistent in itself, so it is
    // the key length that is refused.
    const std::vector<Picture> faults = {
        {"no lines", {}},
        {"a null header", {nullptr}},
        {"a short header", {"2 2 1", "a c #000000", "aa", "aa"}},
        {"a zero width", {"0 1 1 1", "a c #000000", ""}},
        {"a word for a number", {"two 1 1 1", "a c #000000", "aa"}},
        {"a negative height", {"1 -1 1 1", "a c #000000"}},
        {"five characters per pixel", {"1 1 1 5", "abcde c #000000", "abcde"}},
        {"fewer rows than the height", {"1 2 1 1", "a c #000000", "a"}},
        {"fewer colour lines than colours", {"1 1 2 1", "a c #000000", "a"}},
        {"a null row", {"1 1 1 1", "a c #000000", nullptr}},
        {"a colour line with no colour", {"1 1 1 1", "a", "a"}},
        {"a key with no value", {"1 1 1 1", "a c", "a"}},
        {"a named colour", {"1 1 1 1", "a c red", "a"}},
        {"a hex colour of the wrong length", {"1 1 1 1", "a c #12345", "a"}},
        {"a hex colour with a bad digit", {"1 1 1 1", "a c #12G456", "a"}},
        {"no visual this reader reads", {"1 1 1 1", "a s background", "a"}},
        {"a row shorter than the width", {"3 1 1 1", "a c #000000", "aa"}},
        {"a pixel naming no colour", {"2 1 1 1", "a c #000000", "ab"}},
        {"a key defined twice", {"1 1 2 1", "a c #000000", "a c #FFFFFF", "a"}},
    };
    for (const Picture& fault : faults) {
        SCOPED_TRACE(fault.name);
        EXPECT_TRUE(xpmImage(fault.lines).isNull());
    }
}
