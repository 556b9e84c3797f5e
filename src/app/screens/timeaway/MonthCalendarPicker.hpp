#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/availability/CalendarMonth.hpp"

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;

namespace dovede::app {

class CalendarDayCell;

// A month of six weeks from which one day is picked: paging to the previous or next month
// or back to today's, today's ring, the chosen day filled and a range shaded. It reports the
// day clicked (or chosen with Enter or Space, arrows moving between days) and never changes
// the chosen day itself. The grid starts at `firstWeekday` (1 = Sunday … 7 = Saturday).
class MonthCalendarPicker : public QWidget {
    Q_OBJECT

public:
    using Range = std::pair<CalendarDay, CalendarDay>;

    MonthCalendarPicker(CalendarDay selected, CalendarDay today, std::optional<Range> shaded, int firstWeekday,
                        std::function<void(CalendarDay)> onPick, QWidget* parent = nullptr);

    const CalendarMonth& month() const { return month_; }
    // The cell of a day shown in the grid; none when the day is not shown.
    CalendarDayCell* cell(const CalendarDay& day) const;
    QLabel* monthTitle() const { return title_; }
    QList<QLabel*> weekdayLabels() const { return weekdays_; }
    // Moves keyboard focus to the chosen day, or to the month's first day when it is not shown.
    void focusSelectedDay();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showMonth(CalendarMonth month);

    CalendarDay selected_;
    CalendarDay today_;
    std::optional<Range> shaded_;
    int firstWeekday_;
    std::function<void(CalendarDay)> onPick_;
    CalendarMonth month_;
    QLabel* title_;
    QList<QLabel*> weekdays_;
    std::array<CalendarDayCell*, CalendarMonth::rowCount * CalendarMonth::columnCount> cells_{};
};

// One day of the grid: its number, filled when chosen, tinted when shaded, ringed when
// today; faint outside the month shown.
class CalendarDayCell : public QWidget {
    Q_OBJECT

public:
    explicit CalendarDayCell(QWidget* parent = nullptr);

    struct Look {
        CalendarDay day;
        bool selected = false;
        bool today = false;
        bool inMonth = true;
        bool shaded = false;
    };
    void setLook(Look look);
    const Look& look() const { return look_; }
    QSize sizeHint() const override { return {34, 30}; }

Q_SIGNALS:
    void picked(CalendarDay day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Look look_;
};

}  // namespace dovede::app
