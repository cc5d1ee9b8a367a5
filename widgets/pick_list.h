#pragma once
// A drop-down list the user picks from; its text cannot be edited. change() is raised
// only by the user choosing an entry, with the mouse or the keyboard, never by code
// setting the index. Typing on the closed list selects the first entry that begins with
// the typed text; with typedTextMustBeWhole, only an entry that the typed text matches
// whole is selected, so the entries met on the way ("2", "20", "200" to "2004") are not.

#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>

class FixedHeightDelegate;

class PickList : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(int dropDownCount READ dropDownCount WRITE setDropDownCount)
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
    Q_PROPERTY(bool typedTextMustBeWhole READ typedTextMustBeWhole WRITE setTypedTextMustBeWhole)

public:
    explicit PickList(QWidget* parent = nullptr);

    // The selected entry, -1 for none.
    int itemIndex() const { return currentIndex(); }
    // Selects an entry without raising change(); an index outside the list selects none.
    void setItemIndex(int index);

    // How many entries the dropped-down list shows at once.
    int dropDownCount() const { return maxVisibleItems(); }
    void setDropDownCount(int count) { setMaxVisibleItems(count); }

    // The height of one entry in the dropped-down list, in pixels.
    int itemHeight() const { return entryHeight; }
    void setItemHeight(int height);

    bool typedTextMustBeWhole() const { return wholeTypedText; }
    void setTypedTextMustBeWhole(bool whole) { wholeTypedText = whole; }

signals:
    void change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // With the keyboard focus, the chosen entry is drawn in the highlight colours, as a
    // focused drop-down list always showed it, so the focus is seen in every style.
    void paintEvent(QPaintEvent* event) override;

private:
    void typeAhead(const QString& text);

    int entryHeight = 16;
    bool wholeTypedText = false;
    QString typed;
    QElapsedTimer sinceLastTyped;
    QPointer<FixedHeightDelegate> heights;
};
