#include "widgets/screen_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

const char* const kKeeperName = "screenPlacementKeeper";

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The frame as the window manager drew it, or the window's own rectangle while there is no
// frame yet.
QRect frameOf(const QWidget* window) {
    QRect frame = window->frameGeometry();
    frame.setSize(frame.size().expandedTo(window->size()));
    return frame;
}

bool frameKnown(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle != nullptr && window->isVisible() && !handle->frameMargins().isNull();
}

// Moves the window's frame to topLeft, made to fit the area.
void moveFitted(QWidget* window, const QRect& area, QPoint topLeft) {
    const QRect frame = frameOf(window);
    window->move(area.isEmpty() ? topLeft : fittedTopLeft(area, topLeft, frame.size()));
}

class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window) {
        setObjectName(QString::fromLatin1(kKeeperName));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(parent());
        if (watched != window) {
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            settled = false;
            refit(window);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (!settled && window->isVisible()) {
                refit(window);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Only a frame past the right or bottom edge is moved: that is where the frame the
    // window manager adds pushes it. While it reparents the window, Qt briefly sees the
    // window at the frame's own corner, so the frame seems to start left of and above the
    // screen; that is no place to move to, and no sign that the window has settled.
    void refit(QWidget* window) {
        const QRect area = availableArea(window);
        if (area.isEmpty()) {
            return;
        }
        const QRect frame = frameOf(window);
        QPoint target = frame.topLeft();
        if (frame.right() > area.right()) {
            target.setX(std::max(area.left(), area.right() + 1 - frame.width()));
        }
        if (frame.bottom() > area.bottom()) {
            target.setY(std::max(area.top(), area.bottom() + 1 - frame.height()));
        }
        if (target != frame.topLeft()) {
            window->move(target);
        } else if (frameKnown(window) && area.contains(frame)) {
            settled = true;
        }
    }

    bool settled = false;
};

} // namespace

QPoint fittedTopLeft(const QRect& area, QPoint wanted, QSize frame) {
    const auto fit = [](int wantedStart, int size, int areaStart, int areaSize) {
        const int last = areaStart + areaSize - size;
        return std::max(areaStart, std::min(wantedStart, last));
    };
    return {fit(wanted.x(), frame.width(), area.x(), area.width()),
            fit(wanted.y(), frame.height(), area.y(), area.height())};
}

void centreOnPrimaryScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // Before the first showing the frame is not known yet; the window's own size stands in.
    const QSize frame = frameOf(window).size();
    moveFitted(window, area,
               {area.x() + (area.width() - frame.width()) / 2,
                area.y() + (area.height() - frame.height()) / 2});
}

void placeOnPrimaryScreen(QWidget* window, QPoint topLeft) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window->move(topLeft);
        return;
    }
    moveFitted(window, screen->availableGeometry(), screen->geometry().topLeft() + topLeft);
}

void keepOnScreen(QWidget* window) {
    if (window->findChild<QObject*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly) ==
        nullptr) {
        new ScreenKeeper(window);
    }
}
