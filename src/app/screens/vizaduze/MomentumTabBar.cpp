/*
 * Paints a row of tab buttons with count badges, and a tinted status line. Both public bar
 * constructors turn their own badge source into a function from tab to badge and hand it to the
 * private constructor, which makes the buttons. A click goes from a button to the bar, which emits
 * tabChosen when the tab differs from the selected one. Tabs, badges and selection are fixed at
 * construction, so a change is shown by building a new bar.
 */
#include "app/screens/vizaduze/MomentumTabBar.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/vizaduze/VizaduzeParts.hpp"
#include "app/kit/text/PlainToolTip.hpp"

namespace dovede::app {

namespace {

QFont tabTitleFont() { return Theme::font(13.5, QFont::Medium); }
QFont badgeFont() { return Theme::font(11, QFont::Bold); }
constexpr int badgeGap = 7;

// sizeHint and paintEvent both measure the capsule here, so the room reserved and the shape drawn
// agree. The padding is 6 at each side and 2 above and below the digits.
QSizeF badgeSize(const QString& count) {
    const QFontMetricsF metrics(badgeFont());
    return {metrics.horizontalAdvance(count) + 12, metrics.height() + 4};
}

}  // namespace

MomentumTabButton::MomentumTabButton(MomentumTab tab, std::optional<MomentumTabBadge> badge, bool selected,
                                     QWidget* parent)
    : QAbstractButton(parent), tab_(tab), badge_(std::move(badge)), selected_(selected) {
    setObjectName(QStringLiteral("momentumTab_") + toQString(rawValue(tab)));
    setText(toQString(title(tab)));
    setAccessibleName(text());
    const QString detail = badge_ ? toQString(badge_->detail) : QString();
    PlainToolTip::set(this, detail);
    setAccessibleDescription(detail);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Must match paintEvent's layout: 13 before the title and 13 after the last item. With a title 80
// wide and a badge 20 wide the hint is 80 + 26 + 7 + 20 = 133; the capsule is painted from 100 to
// 120, which leaves 13 at the end.
QSize MomentumTabButton::sizeHint() const {
    const QFontMetricsF metrics(tabTitleFont());
    double width = metrics.horizontalAdvance(text()) + 26;
    if (badge_) width += badgeGap + badgeSize(QString::number(badge_->count)).width();
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(metrics.height() + 16))};
}

void MomentumTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    if (selected_) {
        QPainterPath shape;
        shape.addRoundedRect(area, 15, 15);
        painter.fillPath(shape, Theme::inset());
    } else if (underMouse()) {
        QPainterPath shape;
        shape.addRoundedRect(area, 15, 15);
        painter.fillPath(shape, Theme::color(DovedeColor::inset, 0.45));
    }
    // One pixel in from the edge, with radius 14 against the fill's 15, so the ring runs parallel
    // to the rounded fill.
    if (hasFocus()) ShellChrome::paintFocusRing(painter, area.adjusted(1, 1, -1, -1), 14);
    const QColor color = selected_ ? Theme::ink() : Theme::inkMeta();
    const QFontMetricsF metrics(tabTitleFont());
    painter.setFont(tabTitleFont());
    painter.setPen(color);
    const double textWidth = metrics.horizontalAdvance(text());
    // The extra pixel keeps a fractional text width from clipping the last letter.
    painter.drawText(QRectF(13, 0, textWidth + 1, area.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (!badge_) return;
    const QString count = QString::number(badge_->count);
    const QSizeF size = badgeSize(count);
    const QRectF capsule(13 + textWidth + badgeGap, (area.height() - size.height()) / 2, size.width(), size.height());
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(shape, Theme::inset());
    painter.setFont(badgeFont());
    painter.setPen(color);
    painter.drawText(capsule, Qt::AlignCenter, count);
}

// The lambda can hold badges by reference because the private constructor calls it while making
// the buttons and does not keep it.
MomentumTabBar::MomentumTabBar(const std::vector<MomentumTab>& tabs, MomentumTab selected,
                               const MomentumTabBadges& badges, QWidget* parent)
    : MomentumTabBar(tabs, selected, [&badges](MomentumTab tab) { return badges.badge(tab); }, parent) {}

MomentumTabBar::MomentumTabBar(const std::vector<MomentumTab>& tabs, MomentumTab selected,
                               const MomentumGovernedBadges& badges, QWidget* parent)
    : MomentumTabBar(
          tabs, selected,
          [&badges](MomentumTab tab) -> std::optional<MomentumTabBadge> {
              const std::optional<MomentumGovernedBadge>* governed = nullptr;
              switch (tab) {
                  case MomentumTab::tasksBlockingYou: governed = &badges.tasksBlockingYou; break;
                  case MomentumTab::tasksYoureBlocking: governed = &badges.tasksYoureBlocking; break;
                  case MomentumTab::teamPressure: governed = &badges.teamPressure; break;
                  case MomentumTab::away: return std::nullopt;
              }
              // Two ways to have no badge: governed stays null for a tab value outside the cases,
              // or it points to an empty optional.
              if (!governed || !*governed) return std::nullopt;
              return MomentumTabBadge{(*governed)->count, (*governed)->detail};
          },
          parent) {}

MomentumTabBar::MomentumTabBar(const std::vector<MomentumTab>& tabs, MomentumTab selected,
                               const std::function<std::optional<MomentumTabBadge>(MomentumTab)>& badge,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName("momentumTabBar");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    for (const auto tab : tabs) {
        auto* button = new MomentumTabButton(tab, badge(tab), tab == selected, this);
        // The captured selection is a copy from construction: after tabChosen this bar still shows
        // and compares against its old tab until the owner replaces it.
        connect(button, &QAbstractButton::clicked, this, [this, tab, selected] {
            if (tab != selected) Q_EMIT tabChosen(tab);
        });
        layout->addWidget(button);
        buttons_.push_back(button);
    }
}

// Gives nullptr for a tab that was not in the list the bar was built from. The buttons are
// children of the bar, so the pointer lasts no longer than the bar.
MomentumTabButton* MomentumTabBar::button(MomentumTab tab) const {
    for (auto* button : buttons_) {
        if (button->tab() == tab) return button;
    }
    return nullptr;
}

void MomentumTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 18, 18);
    painter.fillPath(shape, Theme::quiet());
}

// The line is kept because paintEvent needs its tone later; the text and symbol take their colour
// once, here.
MomentumStatusLineView::MomentumStatusLineView(const MomentumStatusLine& line, QWidget* parent)
    : QWidget(parent), line_(line) {
    setObjectName("momentumStatusLine");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(11, 8, 11, 8);
    layout->setSpacing(8);
    const QColor color = Theme::foreground(line.tone);
    layout->addWidget(VizaduzeParts::symbol(line.symbol, 13, color, this), 0, Qt::AlignVCenter);
    auto* text = VizaduzeParts::text(toQString(line.text), Theme::font(12.5, QFont::Medium), color, 2, this);
    text->setObjectName("momentumStatusText");
    layout->addWidget(text, 1);
    setAccessibleName(toQString(line.text));
}

void MomentumStatusLineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, Theme::wash(line_.tone));
}

}  // namespace dovede::app
