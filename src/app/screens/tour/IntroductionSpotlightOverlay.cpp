#include "app/screens/tour/IntroductionSpotlightOverlay.hpp"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVariant>

#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/EasedAmount.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/tour/IntroductionCoachHintCard.hpp"
#include "app/screens/tour/IntroductionWelcomeCard.hpp"
#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/introduction/IntroductionCoachLayout.hpp"

namespace dovede::app {

namespace {

constexpr double fadeSeconds = 0.2;
constexpr double cornerRadius = 17;
constexpr double ringWidth = 3;
constexpr double scrimOpacity = 0.29;
// Between a card with no cut-out and a drop target it stands clear of.
constexpr double keptClearance = 12;

std::optional<IntroductionCoachRect> coachRect(const std::optional<QRectF>& rect) {
    if (!rect) return std::nullopt;
    return IntroductionCoachRect{rect->x(), rect->y(), rect->width(), rect->height()};
}

QRectF mixed(const QRectF& from, const QRectF& to, double amount) {
    return {from.x() + (to.x() - from.x()) * amount, from.y() + (to.y() - from.y()) * amount,
            from.width() + (to.width() - from.width()) * amount, from.height() + (to.height() - from.height()) * amount};
}

// What the spotlight lights for a target: a field with the label over it, since a ring
// round the field alone would run through the label (its room above the field is less
// than the ring's); anything else alone.
QWidget* litPart(QWidget* target) {
    if (auto* row = qobject_cast<LabeledDovedeField*>(target->parentWidget()); row != nullptr && row->content() == target) {
        return row;
    }
    return target;
}

// Whether the keyboard focus is on the widget or inside it.
bool holdsFocus(const QWidget* widget) {
    const QWidget* focus = QApplication::focusWidget();
    return widget != nullptr && focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

}  // namespace

IntroductionSpotlightOverlay::IntroductionSpotlightOverlay(QWidget* host, Scheduler* scheduler, Actions actions)
    : QWidget(host), host_(host), scheduler_(scheduler), actions_(std::move(actions)) {
    setObjectName("introductionSpotlightOverlay");
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString());
    host->installEventFilter(this);
    setGeometry(host->rect());

    presence_ = std::make_unique<EasedAmount>(fadeSeconds, [this] {
        if (auto* effect = card_ ? qobject_cast<QGraphicsOpacityEffect*>(card_->graphicsEffect()) : nullptr) {
            effect->setOpacity(presence_->value());
        }
        update();
        if (leaving_ && presence_->value() <= 0 && !gone_) {
            gone_ = true;
            if (card_) {
                // Hiding the card that holds the keyboard would pass it down the window's
                // tab chain, as if Tab had been pressed, and ring whatever comes next.
                if (holdsFocus(card_) && host_) host_->setFocus(Qt::OtherFocusReason);
                card_->hide();
                card_->deleteLater();
            }
            hide();
            deleteLater();
            Q_EMIT left();
        }
    });
    presence_->setScheduler(scheduler_);

    // Escape anywhere in the window: leave the tour on the welcome card, hide the guide
    // on any other.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (leaving_) return;
        welcome_ ? actions_.skip() : actions_.dismiss();
    });
    // Escape closes the topmost layer only: while the keyboard is in a layer over the
    // coach (a switcher or a sheet in the window), the key is that layer's.
    const auto followLayers = [this, escape] { escape->setEnabled(!keyboardInLayerAbove()); };
    connect(qApp, &QApplication::focusChanged, escape, followLayers);
    followLayers();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepKeyboard(now); });
    show();
    raise();
    presence_->moveTowards(1);
}

bool IntroductionSpotlightOverlay::keyboardInLayerAbove() const { return inLayerAbove(QApplication::focusWidget()); }

bool IntroductionSpotlightOverlay::inLayerAbove(const QWidget* focus) const {
    if (focus == nullptr || !host_ || focus->window() != window()) return false;
    // Outside the covered content, yet in its window: a layer laid over the window itself.
    if (focus != host_ && !host_->isAncestorOf(focus)) return true;
    const QWidget* layer = focus;
    while (layer != host_ && layer->parentWidget() != host_) layer = layer->parentWidget();
    if (layer == host_ || layer == this || layer == card_) return false;
    // A sibling of the overlay holds the keyboard: it is over the coach when raised above it.
    const auto& stack = host_->children();
    return stack.indexOf(const_cast<QWidget*>(layer)) > stack.indexOf(const_cast<IntroductionSpotlightOverlay*>(this));
}

bool IntroductionSpotlightOverlay::keyboardUnderScrim(const QWidget* focus) const {
    if (focus == nullptr || !host_ || !card_ || leaving_) return false;
    if (focus != host_ && !host_->isAncestorOf(focus)) return false;
    if (focus == card_ || card_->isAncestorOf(focus)) return false;
    if (target_ && (focus == target_ || target_->isAncestorOf(focus))) return false;
    return !inLayerAbove(focus);
}

void IntroductionSpotlightOverlay::keepKeyboard(QWidget* now) {
    // Dimmed under the scrim, a control would take Tab, Space and Return unseen (Space on
    // the account row opened the project switcher over the tour): the keyboard is the
    // card's, the lit target's, or a layer's over the coach.
    if (!keyboardUnderScrim(now)) return;
    giveCardTheKeyboard();
}

void IntroductionSpotlightOverlay::giveCardTheKeyboard() {
    if (!card_) return;
    // On the main button, ringed, where Return goes; on the card itself when it has none.
    QWidget* home = card_;
    if (auto* hint = qobject_cast<IntroductionCoachHintCard*>(card_); hint != nullptr && hint->primaryButton()) {
        home = hint->primaryButton();
    } else if (auto* big = qobject_cast<IntroductionWelcomeCard*>(card_); big != nullptr && big->primaryButton()) {
        home = big->primaryButton();
    }
    home->setFocus(Qt::OtherFocusReason);
}

void IntroductionSpotlightOverlay::keyboardToCard() {
    // After the host has pointed the step at its target and, for a typing step, put the
    // keyboard there.
    QTimer::singleShot(0, this, [this] {
        if (!host_) return;
        // The window's own focus: without a window manager the window may not be active.
        QWidget* focus = host_->window()->focusWidget();
        keepKeyboard(focus != nullptr ? focus : host_.data());
    });
}

IntroductionSpotlightOverlay::~IntroductionSpotlightOverlay() {
    watchTarget(false);
    if (host_) host_->removeEventFilter(this);
    if (card_) card_->deleteLater();
}

double IntroductionSpotlightOverlay::presence() const { return presence_->value(); }

void IntroductionSpotlightOverlay::showStep(const IntroductionCoachStep& step, const IntroductionCoachStyle& style) {
    if (leaving_ || !host_) return;
    if (step_ == step && card_) return;
    step_ = step;
    welcome_ = style.isWelcome();
    // The card that follows takes the keyboard from the one it replaces (see above).
    const bool cardHadFocus = holdsFocus(card_);
    if (card_) {
        if (cardHadFocus) host_->setFocus(Qt::OtherFocusReason);
        card_->hide();
        card_->deleteLater();
    }
    auto primary = [this] { if (!leaving_) actions_.primary(); };
    auto skip = [this] { if (!leaving_) actions_.skip(); };
    QWidget* card = nullptr;
    if (const auto* content = style.content()) {
        card = new IntroductionWelcomeCard(*content, primary, skip, host_);
    } else {
        card = new IntroductionCoachHintCard(step, {primary, [this] { if (!leaving_) actions_.back(); }, skip,
                                                    [this] { if (!leaving_) actions_.dismiss(); }},
                                             host_);
    }
    auto* effect = new QGraphicsOpacityEffect(card);
    effect->setOpacity(presence_->value());
    card->setGraphicsEffect(effect);
    card->adjustSize();
    card_ = card;
    card->show();
    card->raise();
    if (cardHadFocus) giveCardTheKeyboard();
    place(true);
    keyboardToCard();
}

void IntroductionSpotlightOverlay::setTarget(QWidget* target) {
    if (target_ == target) return;
    watchTarget(false);
    target_ = target;
    watchTarget(true);
    bringTargetIntoView();
    place(false);
}

void IntroductionSpotlightOverlay::bringTargetIntoView() {
    if (!target_) return;
    // Every scroll area that holds the target, the innermost first, shows it: a step
    // never points at a control scrolled out of sight.
    QWidget* shown = litPart(target_);
    for (QWidget* up = shown->parentWidget(); up != nullptr && up != host_; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(shown)) continue;
        const int margin = static_cast<int>(IntroductionCoachLayout::spotlightPadding);
        area->ensureWidgetVisible(shown, margin, margin);
        shown = area;
    }
}

std::optional<QRectF> IntroductionSpotlightOverlay::targetFrame() const {
    if (!target_ || !host_ || !target_->isVisibleTo(target_->window())) return std::nullopt;
    QWidget* lit = litPart(target_);
    // The part of it its scroll areas and panes show: the ring circles what the person
    // sees, never the rest of a block running on under the pane's edge.
    QRect shown(lit->mapTo(host_, QPoint(0, 0)), lit->size());
    for (QWidget* up = lit->parentWidget(); up != nullptr && up != host_; up = up->parentWidget()) {
        shown &= QRect(up->mapTo(host_, QPoint(0, 0)), up->size());
    }
    if (shown.isEmpty()) return std::nullopt;
    return QRectF(shown);
}

void IntroductionSpotlightOverlay::watchTarget(bool watch) {
    // The target and every widget between it and the host: a scroll area moves its
    // content, not the target.
    for (QWidget* up = target_; up != nullptr && up != host_; up = up->parentWidget()) {
        watch ? up->installEventFilter(this) : up->removeEventFilter(this);
    }
}

void IntroductionSpotlightOverlay::leave() {
    if (leaving_) return;
    leaving_ = true;
    watchTarget(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (card_) card_->setAttribute(Qt::WA_TransparentForMouseEvents);
    presence_->moveTowards(0);
}

bool IntroductionSpotlightOverlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched == host_ && event->type() == QEvent::Resize) setGeometry(host_->rect());
            place(false);
            break;
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void IntroductionSpotlightOverlay::place(bool animated) {
    if (!host_) return;
    const double width = host_->width();
    const double height = host_->height();
    const std::optional<QRectF> frame = targetFrame();
    const auto cut = IntroductionCoachLayout::spotlight(width, height, coachRect(frame));
    spotlight_ = cut ? std::optional(QRectF(cut->x, cut->y, cut->width, cut->height)) : std::nullopt;
    if (card_) {
        if (cut) {
            // Placed for the card's real size: a card taller than the placement assumes
            // is lifted so that its buttons stay inside the window.
            const int cardHeight =
                card_->hasHeightForWidth() ? card_->heightForWidth(card_->width()) : card_->sizeHint().height();
            const auto origin = IntroductionCoachLayout::cardOriginInside(
                width, height, cut, card_->width(), std::max(cardHeight, card_->minimumSizeHint().height()));
            cardOrigin_ = QPointF(origin.x, origin.y);
        } else {
            // Without a cut-out the card is centred, whatever its own size, and rises clear
            // of a drop target the content keeps open (the Done lane's "Drop to delete"),
            // which would otherwise show cut under it.
            const QSize size = card_->sizeHint().expandedTo(card_->minimumSize());
            const double x = std::max((width - size.width()) / 2, 0.0);
            double y = std::max((height - size.height()) / 2, 0.0);
            for (const QWidget* kept : host_->findChildren<QWidget*>()) {
                if (kept == card_ || !kept->property("keptClearOfCoachCards").toBool() || !kept->isVisibleTo(host_)) continue;
                const QRectF keptRect(QRect(kept->mapTo(host_, QPoint(0, 0)), kept->size()));
                if (QRectF(x, y, size.width(), size.height()).intersects(keptRect)) {
                    y = std::max(keptRect.top() - keptClearance - size.height(), 0.0);
                }
            }
            cardOrigin_ = QPointF(x, y);
        }
    }
    // A new step moves the ring and the card from where they are drawn; anything else
    // (and the first placement, and reduced motion) puts them in place at once.
    if (!animated || scheduler_ == nullptr || !placedBefore_) {
        motion_.reset();
        placedBefore_ = true;
        applyMotion(1.0);
        return;
    }
    fromSpotlight_ = shownSpotlight_;
    fromCardOrigin_ = shownCardOrigin_;
    motion_ = std::make_unique<EasedAmount>(fadeSeconds, [this] { applyMotion(motion_->value()); });
    motion_->setScheduler(scheduler_);
    motion_->moveTowards(1);
}

void IntroductionSpotlightOverlay::applyMotion(double amount) {
    if (amount >= 1.0 || !spotlight_ || !fromSpotlight_) {
        shownSpotlight_ = spotlight_;
    } else {
        shownSpotlight_ = mixed(*fromSpotlight_, *spotlight_, amount);
    }
    shownCardOrigin_ = amount >= 1.0 ? cardOrigin_ : fromCardOrigin_ + (cardOrigin_ - fromCardOrigin_) * amount;
    if (card_) {
        // The card's width is fixed; its wrapped texts decide its height.
        const int height = card_->hasHeightForWidth() ? card_->heightForWidth(card_->width()) : card_->sizeHint().height();
        card_->resize(card_->width(), std::max(height, card_->minimumSizeHint().height()));
        card_->move(shownCardOrigin_.toPoint());
        card_->raise();
    }
    // Only the dimmed part takes clicks; the cut-out lets them through to the target.
    QRegion region(rect());
    if (shownSpotlight_) {
        QPainterPath hole;
        hole.addRoundedRect(*shownSpotlight_, cornerRadius, cornerRadius);
        region = region.subtracted(QRegion(hole.toFillPolygon().toPolygon()));
    }
    setMask(region);
    update();
}

void IntroductionSpotlightOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double presence = presence_->value();
    QPainterPath scrim;
    scrim.setFillRule(Qt::OddEvenFill);
    scrim.addRect(QRectF(rect()));
    if (shownSpotlight_) scrim.addRoundedRect(*shownSpotlight_, cornerRadius, cornerRadius);
    painter.fillPath(scrim, QColor(0, 0, 0, static_cast<int>(255 * scrimOpacity * presence)));
    // The card's own shadow falls on the scrim: the card is a widget of its own, and its
    // fade is its one graphics effect.
    if (card_ && card_->isVisible()) {
        const auto shadow = qobject_cast<IntroductionWelcomeCard*>(card_) ? IntroductionWelcomeCard::shadow
                                                                             : IntroductionCoachHintCard::shadow;
        painter.save();
        painter.setOpacity(presence);
        ShellChrome::paintShadow(painter, QRectF(card_->geometry()), shadow.radius, QColor(0, 0, 0, qRound(255 * shadow.opacity)),
                                 shadow.blur, shadow.offsetY);
        painter.restore();
    }
    if (!shownSpotlight_) return;
    // The ring and its glow, just outside the cut-out (the cut-out itself is not ours to
    // paint: the mask leaves it to the control).
    const QRectF ring = shownSpotlight_->adjusted(-ringWidth / 2, -ringWidth / 2, ringWidth / 2, ringWidth / 2);
    for (int glow = 4; glow >= 1; --glow) {
        QColor halo = Theme::color(DovedeColor::inset, 0.55 * presence / (glow + 1));
        painter.setPen(QPen(halo, ringWidth + glow * 3.0));
        painter.drawRoundedRect(ring.adjusted(-glow, -glow, glow, glow), cornerRadius + glow, cornerRadius + glow);
    }
    QPen pen(Theme::color(DovedeColor::inset, 0.96 * presence), ringWidth);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.drawRoundedRect(ring, cornerRadius + ringWidth / 2, cornerRadius + ringWidth / 2);
}

}  // namespace dovede::app
