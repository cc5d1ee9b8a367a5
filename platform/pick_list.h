#pragma once
// A drop-down list the user picks from; its text cannot be edited. change() is raised
// only by the user choosing an entry, with the mouse or the keyboard, never by code
// setting the index.

#include <QComboBox>
#include <QPointer>

class FixedHeightDelegate;

class PickList : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(int dropDownCount READ dropDownCount WRITE setDropDownCount)
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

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

signals:
    void change();

private:
    int entryHeight = 16;
    QPointer<FixedHeightDelegate> heights;
};
