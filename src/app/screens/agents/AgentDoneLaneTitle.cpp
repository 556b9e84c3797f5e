#include "app/screens/agents/AgentDoneLaneTitle.hpp"

#include <QAccessible>
#include <QActionGroup>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/BoardLanePanel.hpp"
#include "app/kit/Theme.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/agents/AgentBoardParts.hpp"
#include "core/projections/agents/AgentBoardLook.hpp"
#include "core/projections/board/BoardColumnHeaderPolicy.hpp"

namespace dovede::app {

using namespace AgentBoardParts;

namespace {

// The chip and its menu keep the light look whatever the desktop's.
QPalette lightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, Theme::canvas());
    palette.setColor(QPalette::Base, QColor(Qt::white));
    palette.setColor(QPalette::Button, Theme::canvas());
    palette.setColor(QPalette::WindowText, Theme::ink());
    palette.setColor(QPalette::Text, Theme::ink());
    palette.setColor(QPalette::ButtonText, Theme::ink());
    palette.setColor(QPalette::Highlight, Theme::accent());
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    return palette;
}

}  // namespace

namespace {

constexpr double chipFadeSeconds = 0.12;
// The row's height (the chip's frame), the gap between its items and, when the chip stands
// under the title, the gap above the chip.
constexpr int rowHeight = 22;
constexpr int itemGap = 8;
constexpr int chipUnderGap = 4;

QColor mixed(const QColor& from, const QColor& to, double amount) {
    const auto lerp = [amount](double a, double b) { return a + (b - a) * amount; };
    return QColor::fromRgbF(static_cast<float>(lerp(from.redF(), to.redF())),
                            static_cast<float>(lerp(from.greenF(), to.greenF())),
                            static_cast<float>(lerp(from.blueF(), to.blueF())),
                            static_cast<float>(lerp(from.alphaF(), to.alphaF())));
}

}  // namespace

AgentDoneLaneTitle::AgentDoneLaneTitle(Choose choose, QWidget* parent)
    : QWidget(parent),
      choose_(std::move(choose)),
      reveal_(chipFadeSeconds, [this] { paintChip(); }),
      hover_(chipFadeSeconds, [this] { paintChip(); }) {
    setObjectName("agentDoneLaneTitle");
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 0, 4, 0);
    rows->setSpacing(chipUnderGap);
    row_ = new QHBoxLayout;
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(itemGap);
    rows->addLayout(row_);
    under_ = new QHBoxLayout;
    under_->setContentsMargins(0, 0, 0, 0);
    under_->setSpacing(0);
    rows->addLayout(under_);
    QFont titleFont = Theme::font(12.5, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    title_ = label("", 12.5, QFont::DemiBold, BoardLanePanel::ink(), this);
    title_->setFont(titleFont);
    title_->setObjectName("laneTitle");
    chip_ = new QToolButton(this);
    chip_->setObjectName("doneWindowChip");
    chip_->setAutoRaise(true);
    chip_->setPopupMode(QToolButton::InstantPopup);
    chip_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip_->setLayoutDirection(Qt::RightToLeft);
    chip_->setFixedHeight(22);
    chip_->setFont(Theme::font(12));
    chip_->setFocusPolicy(Qt::StrongFocus);
    chip_->setToolTip(qt(AgentBoardLook::doneChipTooltip));
    chip_->setAccessibleName(qt(AgentBoardLook::doneChipAccessibleName));
    chip_->setPalette(lightPalette());
    chip_->installEventFilter(this);
    menu_ = new QMenu(chip_);
    menu_->setObjectName("doneWindowMenu");
    menu_->setPalette(lightPalette());
    chip_->setMenu(menu_);
    count_ = label("", 13, QFont::DemiBold, BoardLanePanel::ink(), this);
    count_->setObjectName("laneCount");
    row_->addWidget(title_);
    row_->addStretch(1);
    row_->addWidget(chip_);
    row_->addWidget(count_);
    under_->addStretch(1);
    setFixedHeight(rowHeight);
    restyleChip();
}

int AgentDoneLaneTitle::oneRowWidth() const {
    // The row's items at their natural sizes, `itemGap` apart (the flexible space between
    // the title and the chip adds no gap of its own), and the row's side margins.
    const QMargins margins = layout()->contentsMargins();
    int width = margins.left() + margins.right() + title_->sizeHint().width() + itemGap + chip_->sizeHint().width();
    if (!count_->isHidden()) width += itemGap + count_->sizeHint().width();
    return width;
}

void AgentDoneLaneTitle::placeChip() {
    // A lane narrowed beside the detail column has no room for the chip between the title
    // and the count: it goes under the title, where it keeps its place hidden or shown.
    const bool under = width() < oneRowWidth();
    if (under == chipUnder()) return;
    if (under) {
        row_->removeWidget(chip_);
        under_->insertWidget(0, chip_);
    } else {
        under_->removeWidget(chip_);
        row_->insertWidget(row_->indexOf(count_), chip_);
    }
    setFixedHeight(under ? 2 * rowHeight + chipUnderGap : rowHeight);
    // The row was laid out for this width before the chip moved: lay it out again now
    // rather than show a squeezed chip until the next pass.
    layout()->activate();
}

bool AgentDoneLaneTitle::chipUnder() const { return under_->indexOf(chip_) >= 0; }

QSize AgentDoneLaneTitle::minimumSizeHint() const {
    // Narrower than one row, the chip stands under the title: the title and the count, or
    // the chip, whichever is wider, are the least the row needs.
    const QMargins margins = layout()->contentsMargins();
    int row = title_->sizeHint().width();
    if (!count_->isHidden()) row += itemGap + count_->sizeHint().width();
    return {margins.left() + margins.right() + std::max(row, chip_->sizeHint().width()), height()};
}

void AgentDoneLaneTitle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChip();
}

void AgentDoneLaneTitle::setLane(const AgentDoneLaneDisplay& lane) {
    const bool choicesChanged = lane.doneWindow != lane_.doneWindow || menu_->actions().isEmpty();
    lane_ = lane;
    title_->setText(qt(BoardColumnHeaderPolicy::displayedTitle(lane.title)));
    const auto count = lane.count();
    count_->setVisible(count.has_value());
    if (count) count_->setText(QString::number(*count));
    setAccessibleName(count ? qt(lane.title) + QStringLiteral(", ") + QString::number(*count) : qt(lane.title));
    const QString selected = qt(AgentBoardLook::doneChipTitle(lane.doneWindow));
    chip_->setText(selected);
    chip_->setAccessibleDescription(selected);
    chip_->setProperty("accessibleValue", selected);
    if (choicesChanged) {
        menu_->clear();
        QAction* section = menu_->addSection(QStringLiteral("Done shows"));
        section->setObjectName("doneWindowPickerTitle");
        auto* group = new QActionGroup(menu_);
        group->setExclusive(true);
        for (const auto& option : lane.doneWindow.options) {
            QAction* action = menu_->addAction(qt(option.title));
            action->setObjectName(QStringLiteral("doneWindow.") + qt(rawValue(option.value)));
            action->setCheckable(true);
            action->setChecked(option.value == lane.doneWindow.selected);
            group->addAction(action);
            const AgentDoneWindow value = option.value;
            connect(action, &QAction::triggered, this, [this, value] {
                if (choose_) choose_(value);
            });
        }
    }
    restyleChip();
    // A new count or window title changes what one row needs.
    placeChip();
}

bool AgentDoneLaneTitle::chipRevealed() const {
    return rowHovered_ || chip_->hasFocus() || QAccessible::isActive();
}

void AgentDoneLaneTitle::setScheduler(Scheduler* scheduler) {
    reveal_.setScheduler(scheduler);
    hover_.setScheduler(scheduler);
}

void AgentDoneLaneTitle::restyleChip() {
    const bool revealed = chipRevealed();
    chip_->setProperty("revealed", revealed);
    reveal_.moveTowards(revealed ? 1.0 : 0.0);
    hover_.moveTowards(revealed && chipHovered_ ? 1.0 : 0.0);
    paintChip();
}

void AgentDoneLaneTitle::paintChip() {
    // The lane's ink turns to the accent as the hover comes in; the whole label fades with
    // the reveal, and the wash shows only as far as both.
    QColor ink = mixed(BoardLanePanel::ink(), Theme::accent(), hover_.value());
    ink.setAlphaF(static_cast<float>(ink.alphaF() * reveal_.value()));
    QColor wash = Theme::color(DovedeColor::accentWash, 0.9);
    wash.setAlphaF(static_cast<float>(wash.alphaF() * std::min(reveal_.value(), hover_.value())));
    chip_->setIcon(QIcon(Symbols::tinted("chevron.down", 9, ink, devicePixelRatioF())));
    chip_->setIconSize(QSize(9, 9));
    chip_->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: %2; border: none; border-radius: 7px;"
                                        " padding: 0 6px; } QToolButton::menu-indicator { image: none; width: 0; }")
                             .arg(ink.name(QColor::HexArgb), wash.name(QColor::HexArgb)));
}

void AgentDoneLaneTitle::enterEvent(QEnterEvent* event) {
    rowHovered_ = true;
    restyleChip();
    QWidget::enterEvent(event);
}

void AgentDoneLaneTitle::leaveEvent(QEvent* event) {
    rowHovered_ = false;
    chipHovered_ = false;
    restyleChip();
    QWidget::leaveEvent(event);
}

bool AgentDoneLaneTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chip_) {
        switch (event->type()) {
            case QEvent::Enter: chipHovered_ = true; restyleChip(); break;
            case QEvent::Leave: chipHovered_ = false; restyleChip(); break;
            case QEvent::FocusIn:
            case QEvent::FocusOut: restyleChip(); break;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace dovede::app
