#pragma once
// A bitmap or icon shown in a pane smaller than itself needs its whole decoded image only
// while the pane renders it: afterwards the pane keeps its own rendering, pane-sized. This
// graphic then frees the decoded image and loads its file again should the pane need a new
// rendering (another size or placement), provided the file is still the one it read (same
// size and modification time); otherwise drawing throws GraphicUnavailable.

#include "widgets/graphic.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>

class ReloadablePicture final : public Graphic {
public:
    using Loader = std::function<std::shared_ptr<const Graphic>()>;

    // The picture `load` gives (its errors go to the caller) for the file named by the file
    // system bytes `fileName`. A raster picture comes back able to release its pixels; any
    // other (a metafile holds its records, not pixels), or one whose file cannot be looked
    // at, comes back as it is.
    static std::shared_ptr<const Graphic> load(const std::string& fileName, Loader load);

    QSize naturalSize() const override { return size; }
    void draw(QPainter& painter, const QRectF& target) const override;
    void releaseDecoded() const override;
    bool isDecoded() const { return decoded != nullptr; }

private:
    struct FileStamp {
        long long bytes = -1;
        std::timespec modified{};
        bool operator==(const FileStamp& other) const {
            return bytes == other.bytes && modified.tv_sec == other.modified.tv_sec &&
                   modified.tv_nsec == other.modified.tv_nsec;
        }
    };
    static FileStamp stampOf(const std::string& fileName);

    ReloadablePicture(std::string fileName, Loader loader, FileStamp stamp,
                      std::shared_ptr<const Graphic> graphic);

    std::string fileName;
    Loader loader;
    FileStamp stamp;
    QSize size;
    mutable std::shared_ptr<const Graphic> decoded;
};
