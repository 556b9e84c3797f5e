#include "app/screens/switcher/ProjectSwitcherView.hpp"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QApplication>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "app/kit/DovedeField.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/keys/ReturnPress.hpp"
#include "app/kit/keys/KeyboardRing.hpp"
#include "app/kit/sheets/SheetFocusRing.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/switcher/NewProjectTileView.hpp"
#include "app/screens/switcher/ProjectSwitcherCardView.hpp"
#include "core/projections/projects/ProjectSwitcherPresentation.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/support/time/RelativeTimeFormatter.hpp"

namespace dovede::app {

namespace {

namespace Switcher = ProjectSwitcherPresentation;

constexpr int panelMargin = 22;
constexpr int panelSpacing = 18;
constexpr double panelRadius = 24;
constexpr int itemSpacing = 12;
constexpr int rowMarginX = 2;
constexpr int rowMarginY = 4;

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Room under the row for its bar, which shows when the tiles are wider than the panel.
constexpr int rowBarHeight = 10;
// Pixels the row moves for one notch of a wheel.
constexpr int wheelStep = 96;

// From the fourth project on the row of tiles is wider than the panel: a wheel turned
// either way and a drag along the row move it sideways, and the thin bar under it shows
// that there is more and can be dragged too.
class RowScrolling final : public QObject {
public:
    explicit RowScrolling(QScrollArea* area) : QObject(area), area_(area) { area->viewport()->installEventFilter(this); }

    // A tile takes its own presses; a drag that starts on it moves the row instead.
    void watch(QWidget* tile) { tile->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QScrollBar* bar = area_->horizontalScrollBar();
        switch (event->type()) {
            case QEvent::Wheel: {
                if (watched != area_->viewport()) return false;
                const auto* wheel = static_cast<QWheelEvent*>(event);
                const QPoint pixels = wheel->pixelDelta();
                const QPoint angle = wheel->angleDelta();
                const auto along = [](QPoint delta) {
                    return std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
                };
                const int step = !pixels.isNull() ? along(pixels) : along(angle) * wheelStep / 120;
                bar->setValue(bar->value() - step);
                return true;
            }
            case QEvent::MouseButtonPress: {
                const auto* press = static_cast<QMouseEvent*>(event);
                if (press->button() != Qt::LeftButton) return false;
                pressed_ = true;
                dragging_ = false;
                pressX_ = press->globalPosition().x();
                startValue_ = bar->value();
                return false;
            }
            case QEvent::MouseMove: {
                const auto* move = static_cast<QMouseEvent*>(event);
                if (!pressed_ || (move->buttons() & Qt::LeftButton) == 0) return false;
                const int moved = static_cast<int>(move->globalPosition().x() - pressX_);
                if (!dragging_ && std::abs(moved) >= QApplication::startDragDistance()) dragging_ = true;
                if (!dragging_) return false;
                bar->setValue(startValue_ - moved);
                return true;
            }
            case QEvent::MouseButtonRelease: {
                pressed_ = false;
                if (!dragging_) return false;
                // A drag is not a click on the tile it started on.
                dragging_ = false;
                if (auto* button = qobject_cast<QAbstractButton*>(watched)) button->setDown(false);
                return true;
            }
            default: return false;
        }
    }

private:
    QScrollArea* area_;
    bool pressed_ = false;
    bool dragging_ = false;
    double pressX_ = 0;
    int startValue_ = 0;
};

// The row of cards: it paints their shadows, which reach past the cards.
class CardRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect exposed = event->rect().adjusted(-32, -32, 32, 32);
        for (QObject* child : children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || !widget->isVisible() || !exposed.intersects(widget->geometry())) continue;
            ProjectSwitcherCardLook look;
            if (auto* card = dynamic_cast<ProjectSwitcherCardView*>(widget)) {
                look = Switcher::cardLook(card->card().isActive, card->card().isSelected, card->look().shadowRadius > 7.5);
            } else if (dynamic_cast<NewProjectTileView*>(widget)) {
                look = Switcher::newProjectTileLook(static_cast<NewProjectTileView*>(widget)->look().shadowRadius > 6);
            } else {
                continue;
            }
            ShellChrome::paintShadow(painter, QRectF(widget->geometry()), 16, look.shadowOpacity, look.shadowRadius,
                                     look.shadowOffsetY);
        }
    }
};

// The panel's own chrome: the canvas, opaque, in a rounded rectangle with a light outline.
class Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), panelRadius, panelRadius);
        // Opaque: the tasks behind the switcher never show through its cards and labels.
        painter.fillPath(path, Theme::color(DovedeColor::canvas));
        painter.setPen(QPen(Theme::whiteStroke(0.52), 1));
        painter.drawPath(path);
    }
    // A click on the panel is the panel's: it never reaches the backdrop.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

}  // namespace

ProjectSwitcherView::ProjectSwitcherView(const ProjectSwitcherStores& stores, Actions actions, QWidget* parent,
                                         std::optional<NewProjectFormDraft> form)
    : QWidget(parent),
      stores_(stores),
      actions_(std::move(actions)),
      presence_(Switcher::presentationSeconds, [this] { presenceChanged(); }) {
    setObjectName("projectSwitcher");
    setFocusPolicy(Qt::StrongFocus);
    presence_.setScheduler(stores_.scheduler);
    buildPanel();
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    // The presentation starts on the effective selection; with nothing to open, on the tile.
    selected_ = effectiveSelection();
    onTile_ = !selected_;
    render();
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The row's ring stands down while the close control wears its own.
        if (!leaving_ && (old == closeButton_ || now == closeButton_)) render();
        keepKeyboard(now);
    });
    subscription_ = stores_.notifications.subscribe(ProjectSwitcherStores::fields(), [this](const WorkspaceStoreFieldSet&) {
        if (!leaving_) render();
    });
    raise();
    panel_->setVisible(false);
    presence_.moveTowards(1);
    if (form) openForm(*form);
}

ProjectSwitcherView::~ProjectSwitcherView() {
    // The focus moves while the children are taken down; the overlay no longer minds.
    disconnect(focusWatch_);
}

void ProjectSwitcherView::buildPanel() {
    panel_ = new Panel(this);
    panel_->setObjectName("projectSwitcherPanel");
    panel_->setFixedWidth(static_cast<int>(Switcher::panelWidth));
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(panelMargin, panelMargin, panelMargin, panelMargin);
    column->setSpacing(panelSpacing);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(qs(Switcher::title), panel_);
    title->setObjectName("projectSwitcherTitle");
    title->setTextFormat(Qt::PlainText);
    title->setFont(Theme::font(22, QFont::DemiBold));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, Theme::ink());
    title->setPalette(titlePalette);
    closeButton_ = new QToolButton(panel_);
    closeButton_->setObjectName("projectSwitcherClose");
    closeButton_->setFixedSize(30, 30);
    // A stop for Tab (before the first card, after the tile), not for a click: the pointer
    // leaves the keys on the row.
    closeButton_->setFocusPolicy(Qt::TabFocus);
    closeButton_->setCursor(Qt::PointingHandCursor);
    closeButton_->setToolTip(qs(Switcher::closeHelp));
    closeButton_->setAccessibleName(QStringLiteral("Close"));
    closeButton_->setIcon(QIcon(Symbols::tinted("xmark", 13, Theme::inkMeta(), devicePixelRatioF())));
    closeButton_->setIconSize(QSize(13, 13));
    closeButton_->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 10px; }")
                                    .arg(Theme::quiet().name(QColor::HexArgb)));
    KeyboardRing::attach(closeButton_, 10);
    connect(closeButton_, &QToolButton::clicked, this, [this] { dismiss(); });
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(closeButton_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    scroller_ = new QScrollArea(panel_);
    scroller_->setObjectName("projectSwitcherCards");
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->horizontalScrollBar()->setObjectName("projectSwitcherRowBar");
    scroller_->horizontalScrollBar()->setStyleSheet(QuietScrollArea::barStyle());
    scroller_->horizontalScrollBar()->setCursor(Qt::PointingHandCursor);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(false);
    scroller_->setFixedHeight(static_cast<int>(Switcher::cardHeight) + 2 * rowMarginY + rowBarHeight);
    auto* scrolling = new RowScrolling(scroller_);
    // The panel shows through the row.
    QPalette clear = scroller_->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    scroller_->setPalette(clear);
    scroller_->viewport()->setPalette(clear);
    scroller_->setAutoFillBackground(false);
    scroller_->viewport()->setAutoFillBackground(false);
    row_ = new CardRow;
    row_->setObjectName("projectSwitcherRow");
    row_->setPalette(clear);
    row_->setAutoFillBackground(false);
    tile_ = new NewProjectTileView(stores_.scheduler, row_);
    scrolling->watch(tile_);
    rowScrolling_ = scrolling;
    connect(tile_, &QAbstractButton::clicked, this, [this] { openForm(); });
    scroller_->setWidget(row_);
    column->addWidget(scroller_);

    form_ = new QWidget(panel_);
    form_->setObjectName("projectSwitcherForm");
    auto* formColumn = new QVBoxLayout(form_);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(10);
    auto* formRow = new QHBoxLayout;
    formRow->setSpacing(10);
    nameField_ = new DovedeField(42, form_);
    nameField_->setObjectName("projectSwitcherName");
    nameField_->setPlaceholderText(qs(Switcher::namePlaceholder));
    connect(nameField_, &QLineEdit::textChanged, this, [this] { render(); });
    connect(nameField_, &QLineEdit::returnPressed, this, [this] { createProject(); });
    createButton_ = new QPushButton(form_);
    createButton_->setObjectName("projectSwitcherCreate");
    createButton_->setFont(Theme::font(14, QFont::DemiBold));
    createButton_->setCursor(Qt::PointingHandCursor);
    createButton_->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 18px; padding: 10px 14px; }"
                       "QPushButton:disabled { color: %3; }")
            .arg(Theme::accent().name(QColor::HexArgb), Theme::accentWash().name(QColor::HexArgb),
                 Theme::inkFaint().name(QColor::HexArgb)));
    connect(createButton_, &QPushButton::clicked, this, [this] { createProject(); });
    cancelButton_ = new QPushButton(qs(Switcher::cancelTitle), form_);
    cancelButton_->setObjectName("projectSwitcherCancel");
    cancelButton_->setFont(Theme::font(14, QFont::Medium));
    cancelButton_->setCursor(Qt::PointingHandCursor);
    cancelButton_->setToolTip(QStringLiteral("Cancel (Esc)"));
    cancelButton_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 10px 6px; }")
                                     .arg(Theme::inkMeta().name(QColor::HexArgb)));
    connect(cancelButton_, &QPushButton::clicked, this, [this] { closeForm(); });
    formRow->addStretch(1);
    formRow->addWidget(nameField_, 1);
    formRow->addWidget(createButton_);
    formRow->addWidget(cancelButton_);
    formRow->addStretch(1);
    formColumn->addLayout(formRow);
    demoToggle_ = new QCheckBox(qs(Switcher::demoToggleTitle), form_);
    demoToggle_->setObjectName("projectSwitcherDemo");
    demoToggle_->setFont(Theme::font(13, QFont::Medium));
    QPalette togglePalette = demoToggle_->palette();
    togglePalette.setColor(QPalette::WindowText, Theme::inkSoft());
    demoToggle_->setPalette(togglePalette);
    connect(demoToggle_, &QCheckBox::toggled, this, [this] { render(); });
    formColumn->addWidget(demoToggle_);
    demoNote_ = new QLabel(QString::fromStdString(Switcher::demoNote()), form_);
    demoNote_->setObjectName("projectSwitcherDemoNote");
    demoNote_->setTextFormat(Qt::PlainText);
    demoNote_->setWordWrap(true);
    demoNote_->setFont(Theme::font(12));
    QPalette notePalette = demoNote_->palette();
    notePalette.setColor(QPalette::WindowText, Theme::inkMeta());
    demoNote_->setPalette(notePalette);
    formColumn->addWidget(demoNote_);
    // A shared project asks more (task setup, owner, agents): the Projects pane's sheet
    // asks it, taking the name typed here.
    sharedRow_ = new QWidget(form_);
    auto* sharedLine = new QHBoxLayout(sharedRow_);
    sharedLine->setContentsMargins(0, 0, 0, 0);
    sharedLine->setSpacing(10);
    sharedButton_ = new QPushButton(qs(Switcher::sharedProjectTitle), sharedRow_);
    sharedButton_->setObjectName("projectSwitcherShared");
    InspectorButtons::dressAccentLink(sharedButton_, "person.2.fill");
    connect(sharedButton_, &QPushButton::clicked, this, [this] {
        if (leaving_ || !creating_ || !actions_.createShared) return;
        actions_.createShared(nameField_->text().toStdString());
    });
    sharedLine->addWidget(sharedButton_);
    auto* sharedNote = KitLabels::make(qs(Switcher::sharedProjectNote), Theme::font(12), Theme::inkMeta(), sharedRow_);
    sharedNote->setObjectName("projectSwitcherSharedNote");
    sharedLine->addWidget(sharedNote, 1);
    sharedRow_->setVisible(static_cast<bool>(actions_.createShared));
    formColumn->addWidget(sharedRow_);
    form_->setVisible(false);
    // Their style sheets draw no focus of their own: the kit's ring shows where the keys are.
    for (QWidget* stop : {static_cast<QWidget*>(createButton_), static_cast<QWidget*>(cancelButton_),
                          static_cast<QWidget*>(demoToggle_)}) {
        SheetFocusRing::whileFocused(stop);
    }
    // Return on Create or Cancel presses it, as Space does.
    ReturnPress::pressOnReturn(form_);
    column->addWidget(form_);
    column->addStretch(1);
}

std::optional<ProjectID> ProjectSwitcherView::effectiveSelection() const {
    const auto switchable = stores_.projects.switchableProjects();
    return Switcher::effectiveSelection(switchable, selected_, stores_.activeProjectID());
}

ProjectSwitcherCardView* ProjectSwitcherView::card(const ProjectID& projectID) const {
    const auto found = cardsByID_.find(projectID);
    return found == cardsByID_.end() ? nullptr : found->second;
}

std::vector<ProjectSwitcherCardView*> ProjectSwitcherView::cards() const { return order_; }

void ProjectSwitcherView::render() {
    const std::string& locale = stores_.locale();
    if (!formatter_ || locale != formatterLocale_) {
        formatter_ = std::make_unique<RelativeTimeFormatter>(locale);
        formatterLocale_ = locale;
    }
    const auto switchable = stores_.projects.switchableProjects();
    // The last project gone from under the keyboard leaves it on the tile.
    if (switchable.empty()) onTile_ = true;
    const auto made = Switcher::cards({switchable, stores_.bindings(), stores_.activeProjectID(), stores_.activeTaskCount(),
                                       selected_, stores_.now(), *formatter_, onTile_});
    // The ring shows where Return goes; while the form is open the caret shows it instead.
    const bool rings = !creating_ && !closeButton_->hasFocus();

    // Cards are kept by project and changed in place; only new projects make widgets.
    std::unordered_set<ProjectID> listed;
    listed.reserve(made.size());
    std::vector<ProjectSwitcherCardView*> order;
    order.reserve(made.size());
    int x = rowMarginX;
    for (const auto& model : made) {
        listed.insert(model.id);
        auto& view = cardsByID_[model.id];
        if (!view) {
            view = new ProjectSwitcherCardView(stores_.scheduler, row_);
            static_cast<RowScrolling*>(rowScrolling_)->watch(view);
            const ProjectID id = model.id;
            connect(view, &QAbstractButton::clicked, this, [this, id] { choose(id); });
            view->show();
        }
        view->setCard(model);
        view->setKeyboardRing(rings && model.isSelected);
        if (view->pos() != QPoint(x, rowMarginY)) view->move(x, rowMarginY);
        order.push_back(view);
        x += static_cast<int>(Switcher::cardWidth) + itemSpacing;
    }
    for (auto it = cardsByID_.begin(); it != cardsByID_.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->deleteLater();
        it->second->hide();
        it = cardsByID_.erase(it);
    }
    order_ = std::move(order);
    tile_->setKeyboardRing(rings && onTile_);
    tile_->move(x, rowMarginY);
    const QSize rowSize(x + static_cast<int>(Switcher::cardWidth) + rowMarginX,
                        static_cast<int>(Switcher::cardHeight) + 2 * rowMarginY);
    if (row_->size() != rowSize) row_->resize(rowSize);

    // The form.
    const bool demo = demoToggle_->isChecked();
    form_->setVisible(creating_);
    nameField_->setVisible(!demo);
    demoNote_->setVisible(demo);
    createButton_->setText(qs(Switcher::createTitle(demo)));
    createButton_->setEnabled(Switcher::canCreateProject(nameField_->text().toStdString(), demo));
    panel_->setMinimumHeight(static_cast<int>(creating_ ? Switcher::panelMinimumHeightWithForm : Switcher::panelMinimumHeight));
    placePanel();
    // While the panel fades in, the picture shows what it shows now.
    if (!leaving_ && !panelPicture_.isNull()) panelPicture_ = panel_->grab();
    takeKeyboard();
}

void ProjectSwitcherView::placePanel() {
    const QRect before = panel_->geometry();
    panel_->adjustSize();
    const QSize size = panel_->size();
    panel_->move((width() - size.width()) / 2, (height() - size.height()) / 2);
    // The backdrop and the panel's shadow are drawn again only when the panel moved or
    // changed size: a step of the selection repaints the two cards alone.
    if (panel_->geometry() != before) update();
}

void ProjectSwitcherView::takeKeyboard() {
    // On the next turn of the event loop: once the overlay is in its window.
    QTimer::singleShot(0, this, [this] {
        if (leaving_ || creating_) return;
        // A sheet over the window keeps the keys it holds; the overlay takes them from
        // anywhere else in the window.
        if (const QWidget* focus = QApplication::focusWidget(); focus != nullptr && overlaysMe(focus)) return;
        // The close control, reached by Tab, keeps them.
        if (closeButton_->hasFocus()) return;
        setFocus(Qt::OtherFocusReason);
    });
}

void ProjectSwitcherView::keyboardHere() {
    if (!creating_) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    const QList<QWidget*> stops = formStops();
    if (stops.isEmpty()) {
        setFocus(Qt::OtherFocusReason);
    } else {
        stops.front()->setFocus(Qt::OtherFocusReason);
    }
}

bool ProjectSwitcherView::overlaysMe(const QWidget* widget) const {
    // A sheet or an alert of the window (the kit draws them inside it) or another window.
    if (widget->window() != window()) return true;
    for (const QWidget* up = widget; up != nullptr && up != window(); up = up->parentWidget()) {
        if (qobject_cast<const QDialog*>(up) != nullptr) return true;
    }
    return false;
}

void ProjectSwitcherView::keepKeyboard(QWidget* now) {
    if (leaving_ || now == nullptr || now == this || isAncestorOf(now)) return;
    // The content under the overlay and the window's own bars (a banner's button) are
    // behind it; a sheet over the window is above it and keeps what it took.
    if (overlaysMe(now)) return;
    // Something behind took the keyboard (a refresh, a pane that focuses its field): it
    // comes back.
    keyboardHere();
}

QList<QWidget*> ProjectSwitcherView::formStops() const {
    // In the order they stand in the form: the name, Create, Cancel, the demo tick, the
    // shared project.
    QList<QWidget*> stops;
    for (QWidget* widget : {static_cast<QWidget*>(nameField_), static_cast<QWidget*>(createButton_),
                            static_cast<QWidget*>(cancelButton_), static_cast<QWidget*>(demoToggle_),
                            static_cast<QWidget*>(sharedButton_)}) {
        if (widget->isVisibleTo(this) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            stops.append(widget);
        }
    }
    return stops;
}

bool ProjectSwitcherView::focusNextPrevChild(bool next) {
    if (leaving_) return QWidget::focusNextPrevChild(next);
    // Qt calls this too for a control hidden or disabled while it holds the keyboard (the
    // name field as the form closes, Create greyed): that is no step along the row.
    if (const QWidget* focus = QApplication::focusWidget();
        focus != nullptr && focus != this && (!focus->isVisible() || !focus->isEnabled())) {
        keyboardHere();
        return true;
    }
    if (!creating_) {
        const auto switchable = stores_.projects.switchableProjects();
        if (closeButton_->hasFocus()) {
            // From the close control Tab goes on to the row's first card, Shift+Tab back
            // to the tile that ends it.
            onTile_ = !next || switchable.empty();
            if (!onTile_) selected_ = switchable.front().id;
            setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            render();
            revealSpot();
            return true;
        }
        const Switcher::KeyboardSpot here{onTile_ ? std::nullopt : effectiveSelection()};
        if (Switcher::steppedSpot(switchable, effectiveSelection(), onTile_, next ? +1 : -1, false) == here) {
            // Past either end of the row: the close control in the header.
            closeButton_->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        moveSpot(next ? +1 : -1, true);
        if (!hasFocus()) setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    const QList<QWidget*> stops = formStops();
    if (stops.isEmpty()) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ProjectSwitcherView::moveSpot(int step, bool wraps) {
    const auto spot = Switcher::steppedSpot(stores_.projects.switchableProjects(), effectiveSelection(), onTile_, step, wraps);
    onTile_ = spot.isNewProjectTile();
    // On the tile the selection keeps the card it left, for the arrow back.
    if (spot.card) selected_ = spot.card;
    render();
    revealSpot();
}

void ProjectSwitcherView::revealSpot() {
    QWidget* spot = onTile_ ? static_cast<QWidget*>(tile_) : nullptr;
    if (!spot) {
        if (const auto selection = effectiveSelection()) spot = card(*selection);
    }
    // The row follows the keyboard, so the ring is never out of sight.
    if (spot) scroller_->ensureWidgetVisible(spot, rowMarginX, 0);
}

void ProjectSwitcherView::activateSpot() {
    if (onTile_) {
        openForm();
    } else {
        confirmSelection();
    }
}

void ProjectSwitcherView::confirmSelection() {
    const auto selection = effectiveSelection();
    if (!selection) return;
    // The switch runs on after the overlay is gone.
    if (actions_.choose) actions_.choose(*selection);
    dismiss();
}

void ProjectSwitcherView::choose(const ProjectID& projectID) {
    if (leaving_) return;
    selected_ = projectID;
    confirmSelection();
}

void ProjectSwitcherView::createProject() {
    if (leaving_ || !creating_) return;
    const bool demo = demoToggle_->isChecked();
    const std::string name = nameField_->text().toStdString();
    if (!Switcher::canCreateProject(name, demo)) return;
    const auto created = stores_.projects.createProject(
        demo ? std::string(IntroductionWorkspaceFactory::repeatableDemoProjectName) : name, demo);
    // A refusal leaves its sentence with the store; the form stays as it is.
    if (created) dismiss();
}

std::optional<NewProjectFormDraft> ProjectSwitcherView::formDraft() const {
    if (!creating_) return std::nullopt;
    return NewProjectFormDraft{nameField_->text(), demoToggle_->isChecked()};
}

void ProjectSwitcherView::openForm(const NewProjectFormDraft& draft) {
    if (leaving_) return;
    creating_ = true;
    // The form came from the tile; closed, it leaves the keyboard there.
    onTile_ = true;
    nameField_->setText(draft.name);
    demoToggle_->setChecked(draft.demo);
    render();
    keyboardHere();
    QTimer::singleShot(0, this, [this] {
        if (creating_ && !leaving_) keyboardHere();
    });
}

void ProjectSwitcherView::closeForm() {
    creating_ = false;
    nameField_->clear();
    demoToggle_->setChecked(false);
    render();
    setFocus(Qt::OtherFocusReason);
}

void ProjectSwitcherView::dismiss() {
    if (leaving_) return;
    if (actions_.dismiss) actions_.dismiss();
}

void ProjectSwitcherView::leave() {
    if (leaving_) return;
    leaving_ = true;
    subscription_ = {};
    if (panel_->isVisible()) panelPicture_ = panel_->grab();
    panel_->setVisible(false);
    clearFocus();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    presence_.moveTowards(0);
}

void ProjectSwitcherView::presenceChanged() {
    const double amount = presence_.value();
    if (leaving_) {
        if (amount <= 0) deleteLater();
    } else if (amount >= 1) {
        panel_->setVisible(true);
        panelPicture_ = {};
        // A form the switcher opened with takes the keys once it is on screen.
        if (creating_) keyboardHere();
    } else if (panelPicture_.isNull()) {
        panel_->ensurePolished();
        placePanel();
        panelPicture_ = panel_->grab();
    }
    update();
}

void ProjectSwitcherView::keyPressEvent(QKeyEvent* event) {
    if (leaving_) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Every key stops here: one the overlay leaves alone reaches no pane behind it.
    event->accept();
    if (creating_) {
        // The form has its own keys: Return in the field or on the demo tick creates (the
        // form's buttons take Return themselves), Escape closes the form.
        if (event->key() == Qt::Key_Escape) {
            closeForm();
        } else if (ReturnPress::isReturn(*event) && window()->focusWidget() == demoToggle_) {
            createProject();
        }
        return;
    }
    if (closeButton_->hasFocus()) {
        // Return closes, as Space (which the button takes itself) does; an arrow goes back
        // to the row where the keys left it.
        if (ReturnPress::isReturn(*event)) {
            dismiss();
        } else if (event->key() == Qt::Key_Escape) {
            dismiss();
        } else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left: moveSpot(-1, false); return;
        case Qt::Key_Right: moveSpot(+1, false); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: activateSpot(); return;
        case Qt::Key_Escape: dismiss(); return;
        default: return;
    }
}

void ProjectSwitcherView::mousePressEvent(QMouseEvent* event) {
    // The panel takes its own clicks; one that reaches here fell on the backdrop.
    if (event->button() == Qt::LeftButton && !panel_->geometry().contains(event->position().toPoint())) {
        dismiss();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ProjectSwitcherView::paintEvent(QPaintEvent*) {
    const double amount = presence_.value();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(Switcher::backdropOpacity * amount)));
    const QRectF panelRect(panel_->geometry());
    painter.save();
    painter.setOpacity(amount);
    const double scale = Switcher::presentationScale + (1 - Switcher::presentationScale) * amount;
    painter.translate(panelRect.center());
    painter.scale(scale, scale);
    painter.translate(-panelRect.center());
    ShellChrome::paintShadow(painter, panelRect, panelRadius, 0.2, 28, 18);
    if (!panel_->isVisible() && !panelPicture_.isNull()) painter.drawPixmap(panelRect.topLeft(), panelPicture_);
    painter.restore();
}

bool ProjectSwitcherView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && !leaving_) {
        // The window's shortcuts and the menus' wait while the overlay is open: the keys
        // are its own, and nothing acts on the content behind it.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool ProjectSwitcherView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placePanel();
    }
    // A sibling made after the overlay (a column the pane adds) would stack above it.
    if (watched == parentWidget() && event->type() == QEvent::ChildPolished &&
        static_cast<QChildEvent*>(event)->child() != this) {
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace dovede::app
