/*
 * Builds the settings screens' grouped look: a heading, a rounded box of rows parted by hairlines,
 * and an optional footer. Rows share a least height and a text colour; a toggle row adds a title
 * and a switch, and the switch alone holds the on or off state. Clicks on the row, clicks on the
 * switch and calls to setOn all change that switch, whose signal the row passes on.
 */
#include "app/kit/SettingsForm.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/SettingsSwitch.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"

namespace dovede::app {

namespace {

constexpr double boxRadius = 12;
constexpr int rowMinimumHeight = 44;

// Sets both text roles for every colour group, the disabled one included. Text coloured this way
// therefore does not grey by itself when its widget is disabled, which is why the toggle row
// recolours its title.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

}  // namespace

SettingsBox::SettingsBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_StyledBackground, false); }

QColor SettingsBox::fill() {
    static const QColor made = QColor::fromRgbF(0.982f, 0.97f, 0.948f, 0.62f);
    return made;
}

QColor SettingsBox::stroke() {
    // Made on the first call and kept, so later calls return the same colour without asking the
    // theme again.
    static const QColor made = Theme::color(DovedeColor::ink, 0.07);
    return made;
}

void SettingsBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide outline on whole pixels inside the widget: at a
    // width of 200 the path runs from 0.5 to 199.5, and the stroke covers 0 to 1 and 199 to 200.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(area, boxRadius, boxRadius);
    // The material layer is always the light one, then the warm wash over it.
    painter.fillPath(shape, QColor(255, 255, 255, 150));
    painter.fillPath(shape, fill());
    painter.setPen(QPen(stroke(), 1));
    painter.drawPath(shape);
}

SettingsGroup::SettingsGroup(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* heading = KitLabels::make(title, Theme::font(13, QFont::DemiBold), Theme::inkSoft(), this);
    heading->setContentsMargins(12, 0, 0, 0);
    heading->setAccessibleName(title);
    layout->addWidget(heading);
    box_ = new SettingsBox(this);
    boxLayout_ = new QVBoxLayout(box_);
    boxLayout_->setContentsMargins(0, 0, 0, 0);
    boxLayout_->setSpacing(0);
    layout->addWidget(box_);
    footerArea_ = new QWidget(this);
    auto* footerLayout = new QVBoxLayout(footerArea_);
    footerLayout->setContentsMargins(12, 0, 12, 0);
    footerLayout->setSpacing(6);
    footer_ = KitLabels::make(QString(), Theme::font(12), Theme::inkSoft(), footerArea_);
    footer_->setWordWrap(true);
    footerLayout->addWidget(footer_);
    // Hidden until setFooter gets some text. Only the label is hidden, not the area around it, so
    // the group's spacing of 8 below the box remains.
    footer_->hide();
    layout->addWidget(footerArea_);
}

void SettingsGroup::addRow(QWidget* row) {
    // Looks at rows_ before the new row joins it, so a hairline goes above each row but the first:
    // three rows get two hairlines.
    if (!rows_.empty()) {
        auto* hairline = new QWidget(box_);
        hairline->setFixedHeight(1);
        // A plain child widget paints no background of its own; with this on, it is filled from
        // the palette's Window role set below.
        hairline->setAutoFillBackground(true);
        QPalette palette = hairline->palette();
        palette.setColor(QPalette::Window, Theme::color(DovedeColor::ink, 0.08));
        hairline->setPalette(palette);
        boxLayout_->addWidget(hairline);
        hairlines_.push_back(hairline);
    }
    // The box becomes the row's parent and so its owner: the row is deleted along with the box.
    row->setParent(box_);
    boxLayout_->addWidget(row);
    rows_.push_back(row);
}

void SettingsGroup::setFooter(const QString& text) {
    footer_->setText(text);
    footer_->setVisible(!text.isEmpty());
}

SettingsRow::SettingsRow(QWidget* parent) : QWidget(parent) {
    content_ = new QHBoxLayout(this);
    content_->setContentsMargins(16, 10, 16, 10);
    content_->setSpacing(16);
    setMinimumHeight(rowMinimumHeight);
    setFont(Theme::font(13.5));
    setTextColor(this, Theme::ink());
}

QSize SettingsRow::sizeHint() const {
    const QSize hint = QWidget::sizeHint();
    // The hint never falls below 44: content 17 high plus margins of 20 makes 37 and is raised to
    // 44, while content 30 high gives 50 and stays. The minimum hint below has the same floor.
    return {hint.width(), std::max(rowMinimumHeight, hint.height())};
}

QSize SettingsRow::minimumSizeHint() const {
    const QSize hint = QWidget::minimumSizeHint();
    return {hint.width(), std::max(rowMinimumHeight, hint.height())};
}

SettingsToggleRow::SettingsToggleRow(const QString& title, bool isOn, QWidget* parent) : SettingsRow(parent) {
    title_ = KitLabels::make(title, Theme::font(13.5), Theme::ink(), this);
    switch_ = new SettingsSwitch(this);
    switch_->setChecked(isOn);
    switch_->setAccessibleName(title);
    switch_->setObjectName("settingsToggleSwitch");
    content()->addWidget(title_);
    content()->addStretch(1);
    content()->addWidget(switch_);
    setCursor(Qt::PointingHandCursor);
    // Connected after the first setChecked, so the starting value is not reported as a change.
    connect(switch_, &QAbstractButton::toggled, this, &SettingsToggleRow::toggled);
}

bool SettingsToggleRow::isOn() const { return switch_->isChecked(); }
// A real change made here is reported through toggled just as a click is; setting the current
// value again emits nothing.
void SettingsToggleRow::setOn(bool on) { switch_->setChecked(on); }
QAbstractButton* SettingsToggleRow::toggle() const { return switch_; }

void SettingsToggleRow::mouseReleaseEvent(QMouseEvent* event) {
    // A press on the row keeps the mouse until release, even outside it, so the position is
    // checked: dragging off the row before letting go cancels the toggle.
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        switch_->toggle();
    }
    SettingsRow::mouseReleaseEvent(event);
}

void SettingsToggleRow::changeEvent(QEvent* event) {
    // Also arrives when a parent is enabled or disabled, so the title follows the whole group's
    // state.
    if (event->type() == QEvent::EnabledChange) paintTitle();
    SettingsRow::changeEvent(event);
}

void SettingsToggleRow::paintTitle() { setTextColor(title_, isEnabled() ? Theme::ink() : Theme::inkMeta()); }

QString settingsActionButtonStyle() {
    // HexArgb keeps each colour's alpha, which a plain six-digit name would drop.
    return QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 18px;"
                          " padding: 10px 12px; }"
                          "QPushButton:disabled { color: %3; background: %4; }")
        .arg(Theme::accent().name(QColor::HexArgb), Theme::accentWash().name(QColor::HexArgb),
             Theme::inkFaint().name(QColor::HexArgb), Theme::quiet().name(QColor::HexArgb));
}

}  // namespace dovede::app
