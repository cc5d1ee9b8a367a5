/*
 * Docks widgets to the edges of their container and gives the rest to the client ones.
 * installEdgeLayouts reads the "align" property through a widget tree and creates an EdgeLayout
 * wherever a widget has aligned children. setGeometry then cuts strips off the free area in
 * placementOrder, and sizeHint walks the same order backwards to build a size from the inside out.
 * A widget's current size is the input for both, so an event filter invalidates the layout when a
 * child is resized from elsewhere.
 */
#include "widgets/edge_layout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr const char* alignProperty = "align";

// The order in which the alignments take their room.
constexpr EdgeAlign placementOrder[] = {EdgeAlign::Top, EdgeAlign::Bottom, EdgeAlign::Left,
                                        EdgeAlign::Right, EdgeAlign::Client};

} // namespace

// Empty and "none" both mean not aligned. The comparison is case-sensitive, so "Top" throws like
// any other unknown word.
std::optional<EdgeAlign> parseEdgeAlign(const QString& value) {
    if (value.isEmpty() || value == QLatin1String("none")) {
        return std::nullopt;
    }
    static constexpr std::pair<const char*, EdgeAlign> names[] = {{"top", EdgeAlign::Top},
                                                                  {"bottom", EdgeAlign::Bottom},
                                                                  {"left", EdgeAlign::Left},
                                                                  {"right", EdgeAlign::Right},
                                                                  {"client", EdgeAlign::Client}};
    for (const auto& [name, edge] : names) {
        if (value == QLatin1String(name)) {
            return edge;
        }
    }
    throw std::invalid_argument("Unknown alignment \"" + value.toStdString() + "\"");
}

EdgeLayout::EdgeLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The container's size is the form's business; its children never force it larger.
    setSizeConstraint(QLayout::SetNoConstraint);
}

// Deletes the layout items only; a QWidgetItem does not own its widget, which stays with its
// parent.
EdgeLayout::~EdgeLayout() {
    for (const Entry& entry : entries) {
        delete entry.item;
    }
}

void EdgeLayout::addWidget(QWidget* widget, EdgeAlign edge) {
    addChildWidget(widget);
    entries.push_back({new QWidgetItem(widget), edge});
    // A child that changes its own size from code takes its new room at the next layout.
    widget->installEventFilter(this);
    invalidate();
}

// Gives nullopt for a widget that this layout does not hold.
std::optional<EdgeAlign> EdgeLayout::alignOf(const QWidget* widget) const {
    for (const Entry& entry : entries) {
        if (entry.item->widget() == widget) {
            return entry.align;
        }
    }
    return std::nullopt;
}

void EdgeLayout::addItem(QLayoutItem* item) {
    // Items without an alignment of their own fill the remaining room.
    entries.push_back({item, EdgeAlign::Client});
    invalidate();
}

// Must return null past the end rather than fail, since Qt walks a layout by raising the index
// until it gets null.
QLayoutItem* EdgeLayout::itemAt(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return entries[static_cast<std::size_t>(index)].item;
}

// Ownership of the item passes to the caller, and the items after it move down by one index.
QLayoutItem* EdgeLayout::takeAt(int index) {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    const auto position = entries.begin() + index;
    QLayoutItem* item = position->item;
    entries.erase(position);
    if (QWidget* widget = item->widget()) {
        // Otherwise resizing a widget that has left would still invalidate this layout.
        widget->removeEventFilter(this);
    }
    invalidate();
    return item;
}

int EdgeLayout::count() const {
    return static_cast<int>(entries.size());
}

void EdgeLayout::setGeometry(const QRect& rect) {
    // Comes first because contentsRect is worked out from the rectangle stored here.
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    int left = area.x();
    int top = area.y();
    // right and bottom lie one past the last pixel, unlike QRect::right() and QRect::bottom(), so
    // differences between edges are plain sizes.
    int right = area.x() + area.width();
    int bottom = area.y() + area.height();

    // Placing a child can send its resize event to eventFilter right away; the flag keeps that
    // from invalidating the layout while it is being applied.
    placing = true;
    for (EdgeAlign edge : placementOrder) {
        // Within one alignment the order of adding decides: the first top child is the uppermost,
        // the first bottom child the lowest. In a 200 by 100 area, a top child 20 high takes the
        // full width, and a left child 50 wide then gets 50 by 80, leaving 150 by 80 for the
        // client.
        for (const Entry& entry : entries) {
            // Hidden widgets count as empty and take no room.
            if (entry.align != edge || entry.item->isEmpty()) {
                continue;
            }
            const QSize own =
                entry.item->widget() ? entry.item->widget()->size() : entry.item->sizeHint();
            // The edges can cross when the strips need more than the area holds, so the remaining
            // room is held at zero.
            const int width = std::max(right - left, 0);
            const int height = std::max(bottom - top, 0);
            QRect place;
            switch (edge) {
            case EdgeAlign::Top:
                place = QRect(left, top, width, own.height());
                top += own.height();
                break;
            case EdgeAlign::Bottom:
                place = QRect(left, bottom - own.height(), width, own.height());
                bottom -= own.height();
                break;
            case EdgeAlign::Left:
                place = QRect(left, top, own.width(), height);
                left += own.width();
                break;
            case EdgeAlign::Right:
                place = QRect(right - own.width(), top, own.width(), height);
                right -= own.width();
                break;
            // Takes nothing off the free area, so several client children get the same rectangle
            // and overlap.
            case EdgeAlign::Client:
                place = QRect(left, top, width, height);
                break;
            }
            // The widget itself, not its item: an item would bend the place to the
            // widget's size hints and policies, and the form's sizes are exact.
            if (QWidget* widget = entry.item->widget()) {
                widget->setGeometry(place);
            } else {
                entry.item->setGeometry(place);
            }
        }
    }
    placing = false;
}

QSize EdgeLayout::sizeHint() const {
    // Builds the container's natural size from the inside out: the client children, then
    // the left and right ones beside them, then the top and bottom ones above and below.
    int width = 0;
    int height = 0;
    const auto sizeOf = [](const Entry& entry) {
        return entry.item->widget() ? entry.item->widget()->size() : entry.item->sizeHint();
    };
    // Outermost strips must come last, since they span what lies inside them. A client of 100 by
    // 50 with a left child of 30 by 60 gives 130 by 60; a top child of 80 by 20 then makes it 130
    // by 80.
    for (auto edge = std::rbegin(placementOrder); edge != std::rend(placementOrder); ++edge) {
        for (const Entry& entry : entries) {
            if (entry.align != *edge || entry.item->isEmpty()) {
                continue;
            }
            const QSize own = sizeOf(entry);
            switch (*edge) {
            case EdgeAlign::Client:
                width = std::max(width, own.width());
                height = std::max(height, own.height());
                break;
            case EdgeAlign::Left:
            case EdgeAlign::Right:
                width += own.width();
                height = std::max(height, own.height());
                break;
            case EdgeAlign::Top:
            case EdgeAlign::Bottom:
                width = std::max(width, own.width());
                height += own.height();
                break;
            }
        }
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

// Lets the container shrink below its children's sizes.
QSize EdgeLayout::minimumSize() const {
    return QSize(0, 0);
}

Qt::Orientations EdgeLayout::expandingDirections() const {
    return Qt::Horizontal | Qt::Vertical;
}

// Only watches: the event is passed on, so the child still handles its own resize.
bool EdgeLayout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && !placing) {
        invalidate();
    }
    return QLayout::eventFilter(watched, event);
}

void installEdgeLayouts(QWidget* root) {
    // Collected before any layout is made, so a bad alignment word throws while root is still
    // unchanged. The order of the children becomes the order of docking within each edge.
    std::vector<std::pair<QWidget*, EdgeAlign>> aligned;
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A child window is placed on its own and takes no room here, but the second loop still
        // enters it for its own children.
        if (!widget || widget->isWindow()) {
            continue;
        }
        const QVariant value = widget->property(alignProperty);
        if (value.isValid()) {
            if (const auto edge = parseEdgeAlign(value.toString())) {
                aligned.emplace_back(widget, *edge);
            }
        }
    }
    if (!aligned.empty()) {
        // This also makes a second call on the same tree throw, because the EdgeLayout from the
        // first call is then found here.
        if (root->layout()) {
            throw std::logic_error(root->objectName().toStdString() +
                                   " has aligned children and a layout of its own");
        }
        // Constructing it with root installs it as root's layout and gives root ownership.
        auto* layout = new EdgeLayout(root);
        for (const auto& [widget, edge] : aligned) {
            layout->addWidget(widget, edge);
        }
    }
    for (QObject* child : root->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            installEdgeLayouts(widget);
        }
    }
}
