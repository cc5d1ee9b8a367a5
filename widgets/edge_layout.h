#pragma once
// Lays out children along the edges of their parent, the way the form definitions
// describe them: each aligned child carries a dynamic property "align" with one of
// "top", "bottom", "left", "right" or "client". Within the parent's contents
// rect the top children take the full width from the top, one below the other, each with
// its own height; then the bottom ones from the bottom up; then the left ones from the
// left and the right ones from the right, each with its own width and the full height
// that remains; every client child fills what is left. Hidden children take no room, and
// children without the property keep the geometry they have.

#include <QLayout>

#include <optional>
#include <vector>

enum class EdgeAlign { Top, Bottom, Left, Right, Client };

// The alignment a form's "align" value names; "none" and an empty value name none.
// Throws std::invalid_argument for any other value, so a mistyped form fails when built.
std::optional<EdgeAlign> parseEdgeAlign(const QString& value);

class EdgeLayout : public QLayout {
    Q_OBJECT

public:
    explicit EdgeLayout(QWidget* parent = nullptr);
    ~EdgeLayout() override;

    void addWidget(QWidget* widget, EdgeAlign edge);
    std::optional<EdgeAlign> alignOf(const QWidget* widget) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QLayoutItem* item;
        EdgeAlign align;
    };
    std::vector<Entry> entries;
    bool placing = false;
};

// Gives root and every descendant that has children with an "align" property an
// EdgeLayout managing those children. Throws std::invalid_argument for an unknown value
// and std::logic_error for a widget that already has another layout.
void installEdgeLayouts(QWidget* root);
