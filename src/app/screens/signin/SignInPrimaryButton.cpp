/*
 * Paints the whole button itself, without the style's own drawing, and places a child spinner
 * beside the painted title. placeSpinner() and paintEvent() each work out their half of the row
 * from the same two constants, so a change to one has to be matched in the other.
 */
#include "app/screens/signin/SignInPrimaryButton.hpp"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "app/kit/Theme.hpp"
#include "app/kit/progress/ProgressSpinner.hpp"

namespace dovede::app {

namespace {
constexpr int spinnerSize = 14;
constexpr int spinnerGap = 8;
constexpr double cornerRadius = 18;
}  // namespace

SignInPrimaryButton::SignInPrimaryButton(Scheduler& scheduler, QWidget* parent)
    : QPushButton(parent), spinner_(new ProgressSpinner(scheduler, spinnerSize, Qt::white, this)) {
    setFont(Theme::font(14, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spinner_->hide();
}

void SignInPrimaryButton::setWorking(bool working) {
    if (working_ == working) return;
    working_ = working;
    spinner_->setVisible(working);
    placeSpinner();
    update();
}

// The spinner is not counted: its 14 + 8 = 22 pixels fit into the 40 of padding, so the hint stays
// the same when work starts.
QSize SignInPrimaryButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 40, metrics.height() + 20};
}

void SignInPrimaryButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void SignInPrimaryButton::placeSpinner() {
    // The spinner and the title are one row, centred together.
    const int titleWidth = QFontMetrics(font()).horizontalAdvance(text());
    // In a button 312 wide with a title of 60, the row is 82 while working and starts at 115.
    // paintEvent() shifts the title by 11, so it starts at 137, which is 115 + 22.
    const int rowWidth = titleWidth + (working_ ? spinnerSize + spinnerGap : 0);
    const int left = (width() - rowWidth) / 2;
    spinner_->move(left, (height() - spinnerSize) / 2);
}

void SignInPrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    QColor fill = isEnabled() ? Theme::accent() : Theme::inkFaint();
    if (isEnabled() && isDown()) fill = fill.darker(112);
    painter.fillPath(shape, fill);
    if (hasFocus()) {
        // A ring in the accent would vanish into the accent fill: the ring is light, inside
        // the edge, where it shows on the fill whether the button is enabled or not.
        painter.setPen(QPen(QColor(255, 255, 255, 220), 2));
        // The ring's radius is smaller by its inset, 18 - 3 = 15, so its corners run parallel to
        // the button's.
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), cornerRadius - 3, cornerRadius - 3);
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    const int offset = working_ ? (spinnerSize + spinnerGap) / 2 : 0;
    painter.drawText(rect().translated(offset, 0), Qt::AlignCenter, text());
}

}  // namespace dovede::app
