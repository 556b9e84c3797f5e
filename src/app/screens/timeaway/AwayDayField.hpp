#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

#include "core/models/availability/CalendarDay.hpp"

namespace dovede::app {

class MonthCalendarPicker;

// The frameless popup under a day field that holds its month calendar: always light, on
// the canvas colour; Escape, a pick or a click outside closes it.
class AwayDayPopup : public QFrame {
    Q_OBJECT

public:
    AwayDayPopup(CalendarDay selected, CalendarDay today, std::optional<std::pair<CalendarDay, CalendarDay>> shaded,
                 int firstWeekday, std::function<void(CalendarDay)> onPick, QWidget* parent);
    MonthCalendarPicker* picker() const { return picker_; }

Q_SIGNALS:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    MonthCalendarPicker* picker_;
};

// A field that shows one day ("Tue 3 Mar 2026") and opens the month calendar under itself
// on a click; a second click, a pick, Escape or a click outside closes it. The field never
// changes its day itself: the picked day goes to `onPick`, and the owner sets it back.
class AwayDayField : public QAbstractButton {
    Q_OBJECT

public:
    using Range = std::pair<CalendarDay, CalendarDay>;

    explicit AwayDayField(std::function<void(CalendarDay)> onPick, QWidget* parent = nullptr);

    void setDays(CalendarDay day, CalendarDay today, std::optional<Range> absence);
    const CalendarDay& day() const { return day_; }
    // The open popup; none while closed.
    AwayDayPopup* popup() const { return popup_; }
    bool isPresented() const { return popup_ != nullptr; }
    void openPopup();
    void closePopup();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {140, 42}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(CalendarDay)> onPick_;
    CalendarDay day_;
    CalendarDay today_;
    std::optional<Range> absence_;
    QPointer<AwayDayPopup> popup_;
};

}  // namespace dovede::app
