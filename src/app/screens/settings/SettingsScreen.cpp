#include "app/screens/settings/SettingsScreen.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QShowEvent>
#include <QHideEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"

namespace dovede::app {

namespace {

constexpr int paneMaximumWidth = 760;

// The tab holding the keys is ringed in its border, as wide focused as not, so the ring
// never moves the title.
QString tabStyle() {
    return QStringLiteral(
               "QToolButton { color: rgb(102,117,143); background: transparent; border: 2px solid transparent;"
               " border-radius: 17px; padding: 6px 8px; }"
               "QToolButton:hover { color: rgb(52,64,84); background: rgba(255,255,255,89); }"
               "QToolButton:checked { color: rgb(15,23,42); background: rgba(255,255,255,143); }"
               "QToolButton:focus { border-color: %1; }")
        .arg(InspectorButtons::focusRingColor().name(QColor::HexArgb));
}

// The tab an arrow key goes to from `index`: the neighbour, round at the ends, or the
// first or the last for Home and End; none for any other key.
std::optional<std::size_t> steppedTab(std::size_t index, std::size_t count, int key) {
    switch (key) {
    case Qt::Key_Left:
        return (index + count - 1) % count;
    case Qt::Key_Right:
        return (index + 1) % count;
    case Qt::Key_Home:
        return std::size_t{0};
    case Qt::Key_End:
        return count - 1;
    default:
        return std::nullopt;
    }
}

}  // namespace

SettingsTabs::SettingsTabs(bool showsIcons, QWidget* parent) : QWidget(parent), showsIcons_(showsIcons) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    for (const auto& info : dovedeSettingsTabs) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("settingsTab-") + toQString(info.rawValue));
        button->setText(toQString(info.title));
        button->setToolTip(toQString(info.title));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(Theme::font(14.4, QFont::DemiBold));
        button->setStyleSheet(tabStyle());
        if (showsIcons_) {
            button->setIcon(Symbols::icon(info.symbol));
            button->setIconSize(QSize(16, 16));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        const DovedeSettingsTab tab = info.tab;
        connect(button, &QToolButton::clicked, this, [this, tab] { Q_EMIT tabClicked(tab); });
        button->installEventFilter(this);
        row->addWidget(button);
        buttons_.push_back(button);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSelection(DovedeSettingsTab::profile);
}

void SettingsTabs::setSelection(DovedeSettingsTab tab) {
    selection_ = tab;
    // As in any tab bar, the strip is one stop of the Tab chain, on the chosen tab; the
    // arrow keys go from tab to tab.
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        const bool chosen = dovedeSettingsTabs[index].tab == tab;
        buttons_[index]->setChecked(chosen);
        buttons_[index]->setFocusPolicy(chosen ? Qt::TabFocus : Qt::NoFocus);
    }
}

bool SettingsTabs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
    if (at == buttons_.end()) return false;
    const auto stepped = steppedTab(static_cast<std::size_t>(at - buttons_.begin()), buttons_.size(), key->key());
    if (!stepped) return false;
    const DovedeSettingsTab tab = dovedeSettingsTabs[*stepped].tab;
    // The keys go to the tab first: the tab's pane is built anew as it opens.
    QAbstractButton* next = buttons_[*stepped];
    next->setFocusPolicy(Qt::TabFocus);
    next->setFocus(Qt::TabFocusReason);
    Q_EMIT tabClicked(tab);
    return true;
}

QAbstractButton* SettingsTabs::tabButton(DovedeSettingsTab tab) const { return buttons_[static_cast<std::size_t>(tab)]; }

void SettingsTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
    painter.fillPath(capsule, QColor(248, 244, 236, 219));
    painter.setPen(QPen(QColor(15, 23, 42, 15), 1));
    painter.drawPath(capsule);
}

SettingsScreen::SettingsScreen(std::vector<SettingsPaneRow> panes, QWidget* parent,
                               std::optional<DovedeSettingsTab>* requestedTab, SettingsEntryRefresh entryRefresh)
    : QWidget(parent), panes_(std::move(panes)), requestedTab_(requestedTab), entryRefresh_(std::move(entryRefresh)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setObjectName("settingsContent");
    // The section lies on the window's own backdrop. The quiet area also keeps the page as
    // tall as its panes need: a pane that grows in place (the import mapping's cards, say)
    // changes no size the plain area watches, and would be squeezed into the old height.
    outer->addWidget(QuietScrollArea::make(content, this));
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 24);
    column_->setSpacing(18);
    withIcons_ = new SettingsTabs(true, content);
    titlesOnly_ = new SettingsTabs(false, content);
    titlesOnly_->hide();
    column_->addWidget(withIcons_, 0, Qt::AlignLeft);
    column_->addWidget(titlesOnly_, 0, Qt::AlignLeft);
    paneHolder_ = new QWidget(content);
    paneHolder_->setMaximumWidth(paneMaximumWidth);
    paneLayout_ = new QVBoxLayout(paneHolder_);
    paneLayout_->setContentsMargins(0, 0, 0, 0);
    // In a row of its own with room after it, so its height is asked for the width it gets
    // (its wrapped texts take more lines at 760 than across the whole column).
    auto* paneRow = new QHBoxLayout;
    paneRow->setContentsMargins(0, 0, 0, 0);
    paneRow->addWidget(paneHolder_);
    paneRow->addStretch(1);
    column_->addLayout(paneRow);
    column_->addStretch(1);
    for (auto* strip : {withIcons_, titlesOnly_}) {
        connect(strip, &SettingsTabs::tabClicked, this, [this](DovedeSettingsTab tab) {
            if (tab != selected_) openTab(tab);
        });
    }
    // A pending request is the first tab shown; without one the section opens on Profile.
    if (requestedTab_ && *requestedTab_) {
        openTab(**requestedTab_);
        requestedTab_->reset();
    } else {
        openTab(DovedeSettingsTab::profile);
    }
}

void SettingsScreen::applyRequestedTab() {
    if (!requestedTab_ || !*requestedTab_) return;
    const DovedeSettingsTab tab = **requestedTab_;
    requestedTab_->reset();
    if (tab != selected_) openTab(tab);
}

void SettingsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the dock is not the section coming on screen again.
    if (event->spontaneous() || !entryRefresh_) return;
    refresh_.cancelAll();
    refresh_.start(entryRefresh_());
}

void SettingsScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) refresh_.cancelAll();
}

void SettingsScreen::manageConnections(const UUID& projectID) {
    connectionsFocusProject_ = projectID;
    openTab(DovedeSettingsTab::connections);
}

SettingsScreen* SettingsScreen::enclosing(QWidget* widget) {
    for (QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        if (auto* screen = qobject_cast<SettingsScreen*>(at)) return screen;
    }
    return nullptr;
}

SettingsTabs* SettingsScreen::strip() const { return withIcons_->isHidden() ? titlesOnly_ : withIcons_; }

void SettingsScreen::openTab(DovedeSettingsTab tab) {
    selected_ = tab;
    withIcons_->setSelection(tab);
    titlesOnly_->setSelection(tab);
    if (pane_) {
        paneLayout_->removeWidget(pane_);
        pane_->hide();
        pane_->deleteLater();
        pane_ = nullptr;
    }
    for (const auto& row : panes_) {
        if (row.tab == tab && row.make) {
            pane_ = row.make(paneHolder_);
            break;
        }
    }
    if (pane_) {
        pane_->setObjectName(QStringLiteral("settingsPane-") + toQString(settingsTabInfo(tab).rawValue));
        paneLayout_->addWidget(pane_);
    }
}

void SettingsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitStrip();
}

void SettingsScreen::fitStrip() {
    // The pane takes the width there is, up to its maximum.
    paneHolder_->setFixedWidth(std::min(paneMaximumWidth, std::max(0, width() - 16)));
    const bool fits = withIcons_->sizeHint().width() <= width();
    SettingsTabs* shown = fits ? withIcons_ : titlesOnly_;
    SettingsTabs* hidden = fits ? titlesOnly_ : withIcons_;
    const bool hadKeys = hidden->isVisible() && hidden->isAncestorOf(QApplication::focusWidget());
    shown->setVisible(true);
    hidden->setVisible(false);
    // The keys stay on the chosen tab when the strip changes its face.
    if (hadKeys) shown->tabButton(selected_)->setFocus(Qt::OtherFocusReason);
}

}  // namespace dovede::app
