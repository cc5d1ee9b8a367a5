#pragma once
// The month calendar: a 7 x 7 grid of day names and the days of the selected date's month.
// It holds the selected date; clicks, drags and arrow keys choose another day of the shown
// month, and only the setters of the year and month (or of the whole date) move it to
// another month. change() follows every change of the date; dblClick() a left double click
// anywhere in the control.

#include "core/date_time.h"
#include "core/month_grid.h"

#include <QWidget>

#include <functional>

class MonthCalendar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int startOfWeek READ startOfWeek WRITE setStartOfWeek)
    Q_PROPERTY(bool useCurrentDate READ useCurrentDate WRITE setUseCurrentDate)

public:
    // Starts on the current date with no time of day, without a change signal.
    explicit MonthCalendar(QWidget* parent = nullptr);

    TDateTime selectedDate() const { return date; }
    // Stores the value as given and always signals. Throws DateEncodeError for a value
    // outside 1 January 1 .. 31 December 9999, keeping the old date.
    void setSelectedDate(TDateTime value);

    int year() const;
    int month() const;
    int day() const;
    // Nothing happens for v <= 0, for the element's present value, for a month above 12
    // or a day beyond the month. A date that does not exist throws DateEncodeError; the old
    // date stays and nothing is signalled. Success stores the date with no time of day,
    // clears useCurrentDate and signals.
    void setYear(int v);
    void setMonth(int v);
    void setDay(int v);

    // 0 = Sunday .. 6 = Saturday in the first column; other values are ignored.
    int startOfWeek() const { return firstWeekday; }
    void setStartOfWeek(int value);
    bool useCurrentDate() const { return currentDateFlag; }
    void setUseCurrentDate(bool value) { currentDateFlag = value; }
    int gridLineWidth() const { return 1; }

    QSize sizeHint() const override;

    // What assistive technology reads of the grid.
    const MonthLayout& monthLayout() const { return layout; }
    GridCell selectedCell() const { return selection; }
    QRect cellArea(GridCell cell) const;
    // The week rows that hold days of the shown month (4 to 6).
    int weekRowsShown() const;
    // The message of a day, read when assistive technology asks for it; none by default.
    void setDayMessages(std::function<QString(TDateTime)> source) { messages = std::move(source); }
    QString dayMessage(TDateTime day) const { return messages ? messages(day) : QString(); }

signals:
    void change();
    void dblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    enum class Element { Year, Month, Day };
    void writeElement(Element element, int v);
    // Lays the grid out for the stored date, redraws it and tells assistive tools.
    void dateChanged();
    GridMetrics metrics() const;
    // The day cell under a point, or nullopt over the heading, an empty cell or no cell.
    std::optional<GridCell> dayCellAt(QPoint point) const;

    TDateTime date = 0;
    int firstWeekday = 1;
    bool currentDateFlag = true;
    MonthLayout layout;
    GridCell selection{0, 1};
    // True between a left press on a day cell and its release.
    bool tracking = false;
    // The year and month the grid was last laid out for, 0 before the first layout.
    int laidOutMonth = 0;
    GridCell announcedCell{0, 1};
    std::function<QString(TDateTime)> messages;
};
