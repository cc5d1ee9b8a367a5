#pragma once
// A one-line text laid out once, from which any beginning of it can be drawn without
// shaping it again: the panel uses it for a caption that grows one character at a time.
// Drawing a beginning gives the same pixels as drawing that beginning as text of its own,
// which holds only where every character is one glyph of its own: a text with ligatures,
// combined characters or control characters (tabs) is not taken.

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;
class QPaintDevice;

class CaptionLayout {
public:
    // Lays the text out in the font; false (and nothing kept) when it cannot be drawn
    // piecewise as it would be drawn whole.
    bool prepare(const QString& text, const QFont& font, const QPaintDevice* device);
    void clear();
    const QString& laidOutText() const { return text; }

    // True when the caption is a beginning of the laid-out text in that font.
    bool covers(const QString& caption, const QFont& font) const;

    // Draws the first `length` characters with the line's top left at `origin`; only those
    // whose ink may reach into the columns [left, right) of the line (relative to its
    // left edge) are drawn, the others lie outside the painter's clip.
    void draw(QPainter& painter, const QPointF& origin, int length, qreal left, qreal right) const;
    // The horizontal extent (from, to) of the ink of characters [from, from + length),
    // relative to the line's left edge, widened by a pixel for antialiasing.
    std::pair<int, int> inkColumns(int from, int length) const;

private:
    QString text;
    QFont font;
    std::unique_ptr<QTextLayout> layout;
};
