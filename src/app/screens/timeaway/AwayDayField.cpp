/*
 * Paints a day in a box and opens a month calendar in a popup below it. A pick travels from the
 * picker through the popup's callback to the field, which closes the popup and then calls the
 * owner; the shown day changes only when the owner calls setDays. Each opening builds a new popup,
 * and its closed() signal is what makes the field forget it.
 */
#include "app/screens/timeaway/AwayDayField.hpp"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/timeaway/MonthCalendarPicker.hpp"
#include "core/projections/timeaway/AvailabilityCopy.hpp"

namespace dovede::app {

namespace {

// Qt counts weekdays from Monday = 1 to Sunday = 7; the calendar from Sunday = 1.
int firstWeekdayOfThisMachine() {
    const int qtDay = static_cast<int>(QLocale::system().firstDayOfWeek());
    // Monday 1 becomes 1 % 7 + 1 = 2, Saturday 6 becomes 7, and Sunday 7 wraps to 0 + 1 = 1.
    return qtDay % 7 + 1;
}

}  // namespace

AwayDayPopup::AwayDayPopup(CalendarDay selected, CalendarDay today,
                           std::optional<std::pair<CalendarDay, CalendarDay>> shaded, int firstWeekday,
                           std::function<void(CalendarDay)> onPick, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName("away-calendar-popup");
    // The popup deletes itself after closing, so it serves one opening and nobody may keep a plain
    // pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Drawn light whatever the system's appearance.
    QPalette palette;
    palette.setColor(QPalette::Window, Theme::canvas());
    palette.setColor(QPalette::WindowText, Theme::ink());
    palette.setColor(QPalette::Button, Theme::canvas());
    palette.setColor(QPalette::ButtonText, Theme::ink());
    setPalette(palette);
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    picker_ = new MonthCalendarPicker(selected, today, shaded, firstWeekday, std::move(onPick), this);
    layout->addWidget(picker_);
}

void AwayDayPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void AwayDayPopup::closeEvent(QCloseEvent* event) {
    // Escape and a pick both end in close(), so this one place tells the field, while the popup
    // object still exists.
    Q_EMIT closed();
    QFrame::closeEvent(event);
}

AwayDayField::AwayDayField(std::function<void(CalendarDay)> onPick, QWidget* parent)
    : QAbstractButton(parent), onPick_(std::move(onPick)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(42);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (popup_) {
            closePopup();
        } else {
            openPopup();
        }
    });
}

// The label becomes the button's text, which sizeHint and paintEvent read back, and its accessible
// description, which leaves the accessible name free for the owner's field title. A popup already
// open keeps the days it was built with.
void AwayDayField::setDays(CalendarDay day, CalendarDay today, std::optional<Range> absence) {
    day_ = day;
    today_ = today;
    absence_ = absence;
    const QString label = toQString(AvailabilityCopy::fieldDayLabel(day_));
    setText(label);
    setAccessibleDescription(label);
    update();
}

QSize AwayDayField::sizeHint() const {
    const QFontMetrics metrics(Theme::font(14.5, QFont::DemiBold));
    // The text, 12 of padding on each side, a gap of 8 and 16 for the icon: a text 90 wide asks
    // for 138.
    return {metrics.horizontalAdvance(text()) + 24 + 8 + 16, 42};
}

void AwayDayField::openPopup() {
    if (popup_) return;
    auto* popup = new AwayDayPopup(day_, today_, absence_, firstWeekdayOfThisMachine(),
                                   [this](CalendarDay picked) {
                                       // Closing comes first, so popup_ is already null when the
                                       // owner's callback runs and perhaps sets new days. The
                                       // popup's deletion waits for the event loop, so the picker
                                       // that made this call still exists when it returns.
                                       closePopup();
                                       if (onPick_) onPick_(picked);
                                   },
                                   this);
    popup_ = popup;
    connect(popup, &AwayDayPopup::closed, this, [this] {
        // Cleared by hand because the deletion comes later: until then the QPointer would still
        // report an open popup and the outline would stay strong.
        popup_ = nullptr;
        update();
    });
    // Sized before it is shown, then placed 4 below the field's lower left corner in screen
    // coordinates.
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height() + 4)));
    popup->show();
    popup->picker()->focusSelectedDay();
    update();
}

void AwayDayField::closePopup() {
    // Does nothing when no popup is open; otherwise the closed() handler clears popup_ before this
    // returns.
    if (popup_) popup_->close();
}

void AwayDayField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path, so the half-pixel inset puts the line on whole pixels
    // and keeps it from being cut at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, Theme::fieldRadius, Theme::fieldRadius);
    painter.fillPath(path, Theme::inset());
    painter.setPen(QPen(Theme::color(DovedeColor::accent, popup_ ? 0.7 : 0.34), 1));
    painter.drawPath(path);
    if (hasFocus()) {
        painter.setPen(QPen(Theme::color(DovedeColor::accent, 0.5), 2));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), Theme::fieldRadius - 1, Theme::fieldRadius - 1);
    }
    const QRectF content = box.adjusted(12, 10, -12, -10);
    const QPixmap icon = Symbols::tinted("calendar", 13, Theme::accent(), devicePixelRatioF());
    const QSizeF iconSize = icon.deviceIndependentSize();
    painter.drawPixmap(QPointF(content.right() - iconSize.width(), content.center().y() - iconSize.height() / 2), icon);
    painter.setFont(Theme::font(14.5, QFont::DemiBold));
    painter.setPen(Theme::ink());
    // Keeps the text clear of the icon and a gap of 8. In a field 200 wide the box is 199, the
    // content 175, and with an icon 13 wide the text gets 154 before it is elided.
    const QRectF textBox = content.adjusted(0, 0, -(iconSize.width() + 8), 0);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(textBox.width())));
}

}  // namespace dovede::app
