// The picture kind comes from the extension alone: one to three characters behind the last
// '.', with no path separator among them, in any case.

#include "pictures/picture_loader.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* path;
    std::optional<PictureKind> kind;
};

const KindCase kindCases[] = {
    {"cat.bmp", PictureKind::Bitmap},
    {"cat.Bmp", PictureKind::Bitmap},
    {"C:\\PICS\\CAT.BMP", PictureKind::Bitmap},
    {"/home/me/pictures/clock.ico", PictureKind::Icon},
    {"Clock.ICO", PictureKind::Icon},
    {"art.wmf", PictureKind::Metafile},
    {"art.old.WmF", PictureKind::Metafile},
    {".bmp", PictureKind::Bitmap},
    {"C:\\PICS.D\\CAT", std::nullopt},
    {"/home/me/pics.d/cat", std::nullopt},
    {"cat.jpeg", std::nullopt},
    {"cat.gif", std::nullopt},
    {"cat.bm", std::nullopt},
    {"cat", std::nullopt},
    {"cat.", std::nullopt},
    {"", std::nullopt},
    {"cat.bmp.txt", std::nullopt},
    {"cat.bmpx", std::nullopt},
    {"cat. bmp", std::nullopt},
};

} // namespace

TEST(PictureKind, comesFromTheExtensionOfAtMostThreeLetters) {
    for (const KindCase& row : kindCases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(pictureKindOf(QString::fromUtf8(row.path)), row.kind);
    }
}
