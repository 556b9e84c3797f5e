/*
 * Shows one filter state in two forms, a row of buttons and a menu, and keeps one of them on
 * screen at a time. setFilter stores a changed display and rebuild makes both forms from it; fit
 * then picks the row or the menu by width, and does so again at each resize. A click does not
 * touch filter_: it hands the provider to choose_, and filter_ changes only through setFilter.
 */
#include "app/screens/agents/AgentProviderFilter.hpp"

#include <QAbstractButton>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QToolButton>

#include "app/kit/Theme.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/agents/AgentBoardParts.hpp"
#include "core/projections/agents/AgentBoardLook.hpp"

namespace dovede::app {

using AgentBoardParts::qt;

namespace {

// One choice of the row: its title, semibold in the accent colour over an accent
// underline when selected, regular and soft otherwise. The whole padded box is the target.
class FilterChoice : public QAbstractButton {
public:
    // The selection is fixed for the button's life, since font and size hint follow from it; a
    // changed filter replaces the buttons instead of updating them.
    FilterChoice(const QString& title, bool selected, QWidget* parent) : QAbstractButton(parent), selected_(selected) {
        setText(title);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFont(Theme::font(13, selected ? QFont::DemiBold : QFont::Normal));
        setProperty("selected", selected);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Matches the insets used in painting, 2 points at each side and 8 above and below: text
        // of 30 by 17 asks for 34 by 33. The underline lies in the lower 8 points, clear of the
        // text.
        return {metrics.horizontalAdvance(text()) + 4, metrics.height() + 16};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font());
        painter.setPen(selected_ ? Theme::accent() : Theme::inkSoft());
        painter.drawText(rect().adjusted(2, 8, -2, -8), Qt::AlignCenter, text());
        if (selected_) {
            QPainterPath underline;
            underline.addRoundedRect(QRectF(0, height() - 2, width(), 2), 1, 1);
            painter.fillPath(underline, Theme::accent());
        }
    }

private:
    bool selected_;
};

}  // namespace

AgentProviderFilter::AgentProviderFilter(Choose choose, QWidget* parent)
    : QWidget(parent), choose_(std::move(choose)) {
    setObjectName("agentProviderFilter");
    setAccessibleName(qt(AgentBoardLook::filterAccessibleName));
    row_ = new QWidget(this);
    row_->setObjectName("providerFilterRow");
    auto* rowLayout = new QHBoxLayout(row_);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(14);
    compact_ = new QToolButton(this);
    compact_->setObjectName("providerFilterMenu");
    compact_->setAutoRaise(true);
    compact_->setPopupMode(QToolButton::InstantPopup);
    compact_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    compact_->setIcon(QIcon(Symbols::tinted("line.3.horizontal.decrease", 13, Theme::inkSoft())));
    compact_->setFont(Theme::font(13));
    compact_->setAccessibleName(qt(AgentBoardLook::filterAccessibleName));
    compact_->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; }"
                                           " QToolButton::menu-indicator { image: none; width: 0; }")
                                .arg(Theme::inkSoft().name(QColor::HexArgb)));
    menu_ = new QMenu(compact_);
    menu_->setObjectName("providerFilterMenuContent");
    // Always the light look.
    QPalette light;
    // The colours are set on the menu itself, so it does not take them from the application's
    // palette.
    light.setColor(QPalette::Window, Theme::canvas());
    light.setColor(QPalette::WindowText, Theme::ink());
    light.setColor(QPalette::Text, Theme::ink());
    light.setColor(QPalette::Base, QColor(Qt::white));
    menu_->setPalette(light);
    compact_->setMenu(menu_);
    compact_->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The control decides between the row and the menu itself: the row never sets its
    // minimum width.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    row_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(row_);
    layout->addWidget(compact_);
    rebuild();
}

void AgentProviderFilter::setFilter(const AgentProviderFilterDisplay& filter) {
    // An equal filter leaves the widgets alone. A rebuild would delete the button that has the
    // keyboard focus and empty a menu that is open.
    if (built_ && filter == filter_) return;
    filter_ = filter;
    rebuild();
}

void AgentProviderFilter::rebuild() {
    built_ = true;
    auto* rowLayout = static_cast<QHBoxLayout*>(row_->layout());
    // If choose_ leads straight to setFilter, this runs while one of these buttons is still
    // emitting its click, so none of them may be deleted on the spot.
    for (QAbstractButton* choice : choices_) {
        rowLayout->removeWidget(choice);
        // Out of sight at once: it is deleted only once control is back in the event loop.
        choice->hide();
        choice->deleteLater();
    }
    choices_.clear();
    auto addChoice = [&](const QString& title, std::optional<AgentProviderFilterDisplay::Option> option) {
        const std::optional<AgentProvider> provider =
            option ? std::optional<AgentProvider>(option->provider) : std::nullopt;
        // "All" has no provider and filter_.selected is empty when nothing is narrowed, so the one
        // comparison marks "All" as well as a single agent.
        auto* choice = new FilterChoice(title, provider == filter_.selected, row_);
        choice->setObjectName(option ? QStringLiteral("providerFilter.") + qt(rawValue(option->provider))
                                     : QStringLiteral("providerFilter.all"));
        choice->setAccessibleName(qt(AgentBoardLook::filterChoiceAccessibleName(option)));
        // The provider is captured by value: the option belongs to a display that the next
        // setFilter replaces, while the handler lives as long as its button.
        connect(choice, &QAbstractButton::clicked, this, [this, provider] {
            if (choose_) choose_(provider);
        });
        rowLayout->addWidget(choice);
        choices_.push_back(choice);
    };
    addChoice(qt(AgentBoardLook::filterAllTitle), std::nullopt);
    for (const auto& option : filter_.options) addChoice(qt(option.title), option);

    // Clearing deletes the actions the menu owns, together with their connections, so the entries
    // can be added afresh.
    menu_->clear();
    QAction* title = menu_->addSection(qt(AgentBoardLook::filterMenuTitle));
    title->setObjectName("providerFilterPickerTitle");
    auto* group = new QActionGroup(menu_);
    auto addEntry = [&](const QString& entryTitle, std::optional<AgentProvider> provider, const QString& name) {
        QAction* action = menu_->addAction(entryTitle);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setChecked(provider == filter_.selected);
        group->addAction(action);
        // triggered comes from a use of the entry and not from setChecked, so marking the selected
        // entry while building does not call choose_.
        connect(action, &QAction::triggered, this, [this, provider] {
            if (choose_) choose_(provider);
        });
    };
    addEntry(qt(AgentBoardLook::filterAllAgentsTitle), std::nullopt, QStringLiteral("providerFilterEntry.all"));
    for (const auto& option : filter_.options) {
        addEntry(qt(option.title), option.provider, QStringLiteral("providerFilterEntry.") + qt(rawValue(option.provider)));
    }
    // The button shows the current state as its text, and the same words serve as its accessible
    // description, beside a name that stays the same.
    const QString face = qt(AgentBoardLook::filterMenuFace(filter_));
    compact_->setText(face);
    compact_->setAccessibleDescription(face);
    compact_->setProperty("accessibleValue", face);
    // Both size hints come from the row and the button just refilled, so the parent layout has to
    // ask for them again.
    updateGeometry();
    fit();
}

// Asks isHidden and not isVisible, which would also be false while the whole screen is hidden and
// so would not tell which form was picked.
bool AgentProviderFilter::showsRow() const { return !row_->isHidden(); }

// The control asks for the row's width but accepts the menu button's as its least. A parent layout
// can therefore squeeze it below the row, which is when fit turns to the menu.
QSize AgentProviderFilter::sizeHint() const { return row_->sizeHint(); }

QSize AgentProviderFilter::minimumSizeHint() const { return compact_->sizeHint(); }

void AgentProviderFilter::fit() {
    // The row when it fits the width given, otherwise the menu.
    const bool fits = width() >= row_->sizeHint().width();
    row_->setVisible(fits);
    compact_->setVisible(!fits);
}

void AgentProviderFilter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

}  // namespace dovede::app
