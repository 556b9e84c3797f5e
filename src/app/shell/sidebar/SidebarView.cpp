/*
 * Builds the sidebar column and keeps it in step with the stores. The constructor builds the
 * brand, the section rows and the account row from top to bottom, then fills them through
 * refresh(). Store changes, session changes and resizing lead to that same refresh(), which reads
 * everything again and pushes it into the widgets. Input goes the other way: renames and section
 * choices are written to the stores, while the project switcher and Log Out leave as signals for
 * the owner to act on.
 */
#include "app/shell/sidebar/SidebarView.hpp"
#include "app/kit/keys/KeyboardRing.hpp"

#include "app/kit/CoachTargetRegistry.hpp"

#include <QFocusEvent>
#include <QPainter>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/platform/StoreBridge.hpp"
#include "app/platform/Symbols.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "app/shell/sidebar/EditableProjectTitle.hpp"
#include "app/shell/sidebar/SidebarItem.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/projections/shell/SidebarPresentation.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"

namespace dovede::app {

namespace {

// Plain text matters for the account name, which comes from outside: angle brackets in it are
// shown as typed instead of being read as rich text.
QLabel* plainLabel(const QString& objectName, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Inside a button with a style sheet the palette is not used, so the colour is also
    // given in the sheet's own terms.
    label->setStyleSheet(QStringLiteral("QLabel { color: rgba(%1, %2, %3, %4); }")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(color.alphaF()));
    return label;
}

// The account row's button: flat, with the app's focus ring, drawn while focus came from
// the keyboard, instead of the style's grey focus rectangle.
class AccountButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        // Painted after the base class, so the ring lies on top of the button. A click also gives
        // the button focus, but clears the flag and so shows no ring.
        if (!hasFocus() || !keyboardFocus_) return;
        QPainter painter(this);
        ShellChrome::paintFocusRing(painter, QRectF(rect()), 12);
    }
    void focusInEvent(QFocusEvent* event) override {
        // Coming back to the window or closing a popup returns the focus without telling how it
        // was first gained, so the flag keeps its earlier value. A button reached by Tab has its
        // ring again after a switch of windows, and a clicked one still has none.
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
            keyboardFocus_ = event->reason() != Qt::MouseFocusReason;
        }
        QPushButton::focusInEvent(event);
    }

private:
    bool keyboardFocus_ = false;
};

}  // namespace

// bridge_ is made from stores_, the member, so stores_ has to be initialised before it. The build
// calls add to layout_ in turn, which makes their order the order on screen. refresh() comes last
// because it writes to the labels and rows they create.
SidebarView::SidebarView(const SidebarStores& stores, QWidget* parent)
    : QWidget(parent),
      stores_(stores),
      bridge_(new StoreBridge(stores_.notifications, SidebarStores::fields(), this)),
      layout_(new QVBoxLayout(this)),
      title_(new EditableProjectTitle(this)),
      accountButton_(new AccountButton(this)),
      logOutButton_(new QToolButton(this)) {
    setObjectName("sidebarView");
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addSpacing(static_cast<int>(SidebarPresentation::topInset));

    buildBrand();
    buildSections();
    buildAccountRow();

    connect(bridge_, &StoreBridge::changed, this, [this] { refresh(); });
    // A window without sign-in has no session store, so there is nothing to subscribe to and
    // refresh() works without a session.
    if (stores_.auth) {
        authSubscription_ = stores_.auth->subscribe([this] { refresh(); });
    }
    refresh();
}

SidebarView::~SidebarView() = default;

// The brand block: the project's name, which renames the project, over the tagline.
void SidebarView::buildBrand() {
    auto* brand = new QVBoxLayout;
    brand->setContentsMargins(4, 0, 4, 18);
    brand->setSpacing(4);
    brand->addWidget(title_);
    auto* tagline = plainLabel("sidebarTagline", Theme::font(12.5), Theme::inkSoft(), this);
    tagline->setText(SidebarPresentation::tagline);
    brand->addWidget(tagline);
    layout_->addLayout(brand);
    // The title is not changed here. It follows when a store change brings refresh() round to
    // setName(), so a rename that the store turns down leaves the old name in place.
    connect(title_, &EditableProjectTitle::renameRequested, this,
            [this](const QString& name) { stores_.projects.renameActiveProject(name.toStdString()); });
}

// The section list, one row per section; a row opens its section.
void SidebarView::buildSections() {
    auto* sections = new QVBoxLayout;
    sections->setContentsMargins(4, 8, 4, 8 + 18);
    sections->setSpacing(6);
    // The rows are made without a source of counts; the refresh() at the end of the constructor
    // supplies the badges.
    for (const auto& row : SidebarPresentation::rows(stores_.selection.selectedNavigation(), {})) {
        auto* item = new SidebarItem(row, this);
        item->setScheduler(&stores_.scheduler);
        const auto section = row.section;
        connect(item, &SidebarItem::clicked, this, [this, section] {
            // A click on the section already open writes nothing, so it sets off no store change.
            if (stores_.selection.selectedNavigation() != section) {
                stores_.selection.setSelectedNavigation(section);
            }
        });
        // The tour points at the Tasks and Varid Ez rows.
        if (section == NavigationSection::work) {
            CoachTargetRegistry::mark(item, IntroductionCoachTarget::workNavigation());
        } else if (section == NavigationSection::headsUp) {
            CoachTargetRegistry::mark(item, IntroductionCoachTarget::headsUpNavigation());
        }
        // refresh() pairs rows with items by index, so this list has to keep the order in which
        // SidebarPresentation gives the sections.
        items_.push_back(item);
        sections->addWidget(item);
    }
    layout_->addLayout(sections);
    // Takes up the spare height, which keeps the account row at the bottom.
    layout_->addStretch(1);
}

// The account row: the button that opens the project switcher, and Log Out.
void SidebarView::buildAccountRow() {
    auto* account = new QHBoxLayout;
    account->setContentsMargins(0, 0, 0, 12);
    account->setSpacing(8);
    accountButton_->setObjectName("projectSwitcherButton");
    CoachTargetRegistry::mark(accountButton_, IntroductionCoachTarget::projectSwitcher());
    accountButton_->setToolTip(SidebarPresentation::switchProjectTooltip);
    accountButton_->setCursor(Qt::PointingHandCursor);
    accountButton_->setFlat(true);
    accountButton_->setStyleSheet(
        "QPushButton { border: none; background: transparent; text-align: left; outline: none; }");
    auto* accountText = new QVBoxLayout(accountButton_);
    accountText->setContentsMargins(10, 8, 10, 8);
    accountText->setSpacing(4);
    QFont nameFont = Theme::font(16, QFont::DemiBold);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    accountName_ = plainLabel("accountNameLabel", nameFont, Theme::ink(), accountButton_);
    // With its width hint ignored, a long name cannot widen the sidebar; refresh() shortens it to
    // the room there is.
    accountName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    projectKind_ = plainLabel("projectKindLabel", Theme::font(14), Theme::inkSoft(), accountButton_);
    // The labels cover much of the button, so they let the mouse through for a click on the text
    // to reach it.
    accountName_->setAttribute(Qt::WA_TransparentForMouseEvents);
    projectKind_->setAttribute(Qt::WA_TransparentForMouseEvents);
    accountText->addWidget(accountName_);
    accountText->addWidget(projectKind_);
    accountButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each line as tall as its font: a name set later never loses its descenders.
    for (QLabel* line : {accountName_, projectKind_}) line->setMinimumHeight(line->fontMetrics().height());
    accountButton_->setMinimumHeight(accountText->sizeHint().height());
    connect(accountButton_, &QPushButton::clicked, this, &SidebarView::projectSwitcherRequested);
    account->addWidget(accountButton_, 1);

    logOutButton_->setObjectName("sidebarLogOutButton");
    logOutButton_->setAccessibleName("Log Out");
    logOutButton_->setToolTip(SidebarPresentation::logOutTooltip);
    logOutButton_->setCursor(Qt::PointingHandCursor);
    logOutButton_->setFixedSize(32, 32);
    logOutButton_->setIcon(
        QIcon(Symbols::tinted("rectangle.portrait.and.arrow.right", 14, Theme::inkMeta(), devicePixelRatioF())));
    logOutButton_->setIconSize(QSize(14, 14));
    logOutButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 11px; background: %1; }")
                                     .arg(Theme::quiet().name(QColor::HexArgb)));
    // The ring's radius matches the 11px corners in the style sheet above.
    KeyboardRing::attach(logOutButton_, 11);
    connect(logOutButton_, &QToolButton::clicked, this, &SidebarView::logOutRequested);
    account->addWidget(logOutButton_);
    layout_->addLayout(account);
}

// Acts on the rows that exist, and buildSections() gives them the scheduler, so reduced motion has
// to be set after construction.
void SidebarView::setReduceMotion(bool reduceMotion) {
    for (auto* item : items_) item->setScheduler(reduceMotion ? nullptr : &stores_.scheduler);
}

// Safe to repeat, as it sets state from the stores and adds no widgets or connections. It relies
// on stores_.activeBinding holding a function, which is called without a check.
void SidebarView::refresh() {
    title_->setName(QString::fromStdString(SidebarPresentation::projectTitle(stores_.projects.activeProject())));
    // Each count is computed once per change, here.
    const auto rows = SidebarPresentation::rows(
        stores_.selection.selectedNavigation(), [this](NavigationSection section) { return stores_.headsUp.sidebarNotificationCount(section); });
    // Both bounds are checked, so a differing number of rows leaves the extra ones untouched
    // instead of reading past the end.
    for (std::size_t index = 0; index < rows.size() && index < items_.size(); ++index) {
        items_[index]->setRow(rows[index]);
    }
    const auto session = stores_.auth ? stores_.auth->currentSession() : std::nullopt;
    const auto sharedName = SidebarPresentation::sharedWorkspaceProfileName(
        session, stores_.access.activeSharedMemberForCurrentAccount(), stores_.access.activeSharedMembers());
    const auto name = QString::fromStdString(SidebarPresentation::accountDisplayName(session, sharedName));
    // The text is cut to the label's present width, but to no less than 40, so a label not yet
    // given its room still gets some of the name. The full name goes to the tooltip and the
    // button's accessible name.
    accountName_->setText(accountName_->fontMetrics().elidedText(name, Qt::ElideRight, std::max(accountName_->width(), 40)));
    PlainToolTip::set(accountName_, name);
    accountButton_->setAccessibleName(name);
    projectKind_->setText(QString::fromStdString(SidebarPresentation::activeProjectTypeLabel(stores_.activeBinding())));
    // Log Out is disabled while the session store is busy. Without a session store the inner test
    // is false, so the button stays enabled.
    logOutButton_->setEnabled(!(stores_.auth && stores_.auth->isWorking()));
}

// Causes no loop: the name label ignores its width hint, so the new text does not change the width
// it was cut to.
void SidebarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The account name is elided to the width it now has.
    refresh();
}

}  // namespace dovede::app
