/*
 * Shows one month as a fixed set of day cells that are created once and given new days whenever
 * the month changes. `showMonth()` is the single place that fills them, called at construction, by
 * the header buttons and by arrow keys that leave the grid. A click, Enter or Space on a cell
 * emits `picked`, which the picker passes to `onPick_`; arrow keys are left by the cell for the
 * picker to handle. The chosen day, today and the shaded range stay as given at construction, and
 * only the month shown moves.
 */
#include "app/screens/timeaway/MonthCalendarPicker.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "core/projections/timeaway/AvailabilityCopy.hpp"

namespace dovede::app {

namespace {

QLabel* label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* out = new QLabel(text, parent);
    out->setTextFormat(Qt::PlainText);
    out->setFont(font);
    QPalette palette = out->palette();
    palette.setColor(QPalette::WindowText, colour);
    out->setPalette(palette);
    return out;
}

QToolButton* pageButton(std::string_view symbol, std::string_view accessibleName, const char* objectName,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFixedSize(22, 22);
    button->setIconSize(QSize(11, 11));
    button->setIcon(QIcon(Symbols::tinted(symbol, 11, Theme::accent())));
    button->setAccessibleName(toQString(accessibleName));
    button->setToolTip(toQString(accessibleName));
    // Reached by Tab but not by a click, so paging with the mouse leaves keyboard focus on the day
    // cell that had it.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

CalendarDayCell::CalendarDayCell(QWidget* parent) : QWidget(parent) {
    setFixedSize(34, 30);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// Gives the cell a new day and appearance. The object name follows the day, not the place in the
// grid, so a name looked up earlier can belong to another cell after paging.
void CalendarDayCell::setLook(Look look) {
    look_ = look;
    setObjectName(toQString("away-calendar-day-" + look_.day.iso()));
    QString name = toQString(AvailabilityCopy::fieldDayLabel(look_.day));
    // Today and the chosen day are otherwise shown by drawing alone, so both are also put into
    // words for screen readers.
    if (look_.today) name += toQString(AvailabilityCopy::calendarTodaySuffix);
    setAccessibleName(name);
    setAccessibleDescription(look_.selected ? QStringLiteral("selected") : QString());
    update();
}

// Paints from back to front: fill, rings, then the number. Being chosen wins over the rest, so a
// chosen day that is also today and in the range gets the accent fill and a bold white number,
// with no ring or tint.
void CalendarDayCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (look_.selected) {
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, Theme::accent());
    } else if (look_.shaded) {
        // Fills the square box to its edges. With no horizontal gap between columns, shaded
        // neighbours in a row join into one band.
        painter.fillRect(box, Theme::accentWash());
    }
    if (look_.today && !look_.selected) {
        painter.setPen(QPen(Theme::accent(), 1));
        // Inset by 2.5 on each side, the ring measures 29 by 25 in a cell of 34 by 30.
        painter.drawRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), 8, 8);
    }
    if (hasFocus() && !look_.selected) {
        painter.setPen(QPen(Theme::color(DovedeColor::accent, 0.5), 1, Qt::DashLine));
        // Inset by only 1, the dashed focus outline lies outside today's ring, so both can be seen
        // on the same day.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
    }
    const bool strong = look_.selected || look_.today;
    painter.setFont(Theme::font(12.5, strong ? QFont::Bold : QFont::Medium));
    painter.setPen(look_.selected ? QColor(Qt::white) : look_.inMonth ? Theme::ink() : Theme::inkFaint());
    painter.drawText(box, Qt::AlignCenter, QString::number(look_.day.day));
}

void CalendarDayCell::mouseReleaseEvent(QMouseEvent* event) {
    // Picks on release and only inside the cell, so a press can be called off by dragging away
    // before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT picked(look_.day);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CalendarDayCell::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT picked(look_.day);
        return;
    }
    // Key events arrive already accepted, so other keys must be ignored explicitly to travel on to
    // the parent picker. Without this the arrows would stop here and focus would not move.
    event->ignore();
}

// Opens on the month of the chosen day, even when today lies in another.
MonthCalendarPicker::MonthCalendarPicker(CalendarDay selected, CalendarDay today, std::optional<Range> shaded,
                                         int firstWeekday, std::function<void(CalendarDay)> onPick, QWidget* parent)
    : QWidget(parent),
      selected_(selected),
      today_(today),
      shaded_(shaded),
      firstWeekday_(firstWeekday),
      onPick_(std::move(onPick)),
      month_(CalendarMonth::containing(selected)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout();
    header->setSpacing(4);
    title_ = label({}, Theme::font(13, QFont::DemiBold), Theme::ink(), this);
    title_->setObjectName("away-calendar-month");
    header->addWidget(title_);
    header->addStretch(1);
    auto* previous = pageButton("chevron.left", AvailabilityCopy::calendarPreviousMonthTitle, "away-calendar-previous", this);
    auto* todayButton = new QPushButton(toQString(AvailabilityCopy::calendarTodayTitle), this);
    todayButton->setObjectName("away-calendar-today");
    todayButton->setFlat(true);
    todayButton->setFont(Theme::font(11.5, QFont::DemiBold));
    todayButton->setFixedHeight(22);
    todayButton->setAccessibleName(toQString(AvailabilityCopy::calendarTodayHelp));
    todayButton->setToolTip(toQString(AvailabilityCopy::calendarTodayHelp));
    todayButton->setFocusPolicy(Qt::TabFocus);
    QPalette palette = todayButton->palette();
    palette.setColor(QPalette::ButtonText, Theme::accent());
    todayButton->setPalette(palette);
    auto* next = pageButton("chevron.right", AvailabilityCopy::calendarNextMonthTitle, "away-calendar-next", this);
    header->addWidget(previous);
    header->addWidget(todayButton);
    header->addWidget(next);
    column->addLayout(header);
    // The three header buttons change the month shown and pick nothing; "today" likewise only
    // brings today's month into view.
    connect(previous, &QToolButton::clicked, this, [this] { showMonth(month_.adding(-1)); });
    connect(next, &QToolButton::clicked, this, [this] { showMonth(month_.adding(1)); });
    connect(todayButton, &QPushButton::clicked, this, [this] { showMonth(CalendarMonth::containing(today_)); });

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    const auto labels = CalendarMonth::weekdayLabels(firstWeekday_);
    const auto names = CalendarMonth::weekdayFullNames(firstWeekday_);
    // Weekday labels take row 0 of the layout. `firstWeekday_` sets their order here and the order
    // of the days in `showMonth()`, so the two must use the same value to line up.
    for (int position = 0; position < CalendarMonth::columnCount; ++position) {
        auto* weekday = label(toQString(labels[position]), Theme::font(11, QFont::DemiBold), Theme::inkMeta(), this);
        weekday->setAlignment(Qt::AlignCenter);
        weekday->setFixedSize(34, 18);
        weekday->setAccessibleName(toQString(names[position]));
        weekdays_.append(weekday);
        grid->addWidget(weekday, 0, position);
    }
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        auto* cell = new CalendarDayCell(this);
        cells_[index] = cell;
        // Cells run row by row below the labels. With seven columns, index 9 lands in layout row 1
        // + 9 / 7 = 2 and column 9 % 7 = 2.
        grid->addWidget(cell, 1 + static_cast<int>(index) / CalendarMonth::columnCount,
                        static_cast<int>(index) % CalendarMonth::columnCount);
        connect(cell, &CalendarDayCell::picked, this, [this](CalendarDay day) {
            // `onPick_` may be empty, and calling an empty `std::function` throws.
            if (onPick_) onPick_(day);
        });
    }
    column->addLayout(grid);
    // Comes last because it writes to the title and to every cell, which must all exist by then.
    showMonth(month_);
}

// Rewrites all cells for the given month. Focus belongs to the widget, so after paging it stays at
// the same place in the grid, on whatever day is now shown there.
void MonthCalendarPicker::showMonth(CalendarMonth month) {
    month_ = month;
    title_->setText(toQString(month_.title()));
    setAccessibleName(title_->text());
    const auto grid = month_.grid(firstWeekday_);
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        // Uses the same row and column arithmetic as the constructor, so each day lands under its
        // weekday.
        const CalendarDay day = grid[index / CalendarMonth::columnCount][index % CalendarMonth::columnCount];
        // Both ends of the range are shaded: for the 3rd to the 7th, the 3rd is not before the
        // first and the 7th is not after the last, while the 8th is. A range whose end comes
        // before its start shades nothing.
        cells_[index]->setLook({day, day == selected_, day == today_, month_.contains(day),
                                shaded_ && !(day < shaded_->first) && !(shaded_->second < day)});
    }
}

// Also finds days of the neighbouring months that fill out the grid. The result holds for that day
// only until the next `showMonth()`, which gives the cell another one.
CalendarDayCell* MonthCalendarPicker::cell(const CalendarDay& day) const {
    for (auto* cell : cells_) {
        if (cell->look().day == day) return cell;
    }
    return nullptr;
}

void MonthCalendarPicker::focusSelectedDay() {
    CalendarDayCell* target = cell(selected_);
    // The chosen day may have been paged out of view; the first of the month shown takes the focus
    // instead.
    if (!target) target = cell(month_.firstDay());
    if (target) target->setFocus(Qt::OtherFocusReason);
}

// Left and Right move by one day, Up and Down by one row of the grid, which is a week. Other keys
// go on to the base class.
void MonthCalendarPicker::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Left: step = -1; break;
        case Qt::Key_Right: step = 1; break;
        case Qt::Key_Up: step = -CalendarMonth::columnCount; break;
        case Qt::Key_Down: step = CalendarMonth::columnCount; break;
        default: QWidget::keyPressEvent(event); return;
    }
    // When no day cell has the focus, the first arrow only enters the grid at the chosen day; the
    // next one moves.
    const auto focused = std::find(cells_.begin(), cells_.end(), focusWidget());
    if (focused == cells_.end()) {
        focusSelectedDay();
        return;
    }
    // Past the grid's edge the month pages, keeping the day the arrow reached.
    const CalendarDay target = (*focused)->look().day.adding(step);
    // Pages only if the target is not in the grid, so an arrow onto a faint day of the next month
    // moves there without changing the month. The target was worked out beforehand, because paging
    // overwrites the day of the focused cell.
    if (!cell(target)) showMonth(CalendarMonth::containing(target));
    // Looked up again, since after paging the day sits in a different cell.
    if (auto* found = cell(target)) found->setFocus(Qt::OtherFocusReason);
}

}  // namespace dovede::app
