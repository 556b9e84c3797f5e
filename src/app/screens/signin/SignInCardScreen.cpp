/*
 * Builds the backdrop, the card and its header, and hands out the rows that a screen fills with
 * its own controls. The card sits at the top of a one-cell grid, and its height on the screen is
 * set only by the grid's top margin, which placeCard() works out. That runs on a resize of the
 * screen and on a layout request of the card. Labels made by errorLabel() are remembered, so that
 * the extra height of a long sentence can be left out of the centring.
 */
#include "app/screens/signin/SignInCardScreen.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/BrandBackdrop.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/keys/ReturnPress.hpp"

namespace dovede::app {

namespace {
constexpr int cardWidth = 360;
constexpr double cardPadding = 24;

QLabel* label(const QString& text, double points, QFont::Weight weight, QColor color, QWidget* parent) {
    auto* result = new QLabel(text, parent);
    result->setTextFormat(Qt::PlainText);
    result->setFont(Theme::font(points, weight));
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, color);
    result->setPalette(palette);
    return result;
}
}  // namespace

SignInCardScreen::SignInCardScreen(QWidget* parent) : QWidget(parent), card_(new ShellCard(cardPadding, this)) {
    const QMarginsF shadow = ShellChrome::cardShadowMargins();
    // The widget is wider than the visible card by the room for the shadow: margins of 20 on each
    // side would make it 400 for a card of 360.
    card_->setFixedWidth(cardWidth + qRound(shadow.left() + shadow.right()));

    outer_ = new QGridLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->addWidget(card_, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    // A change inside the card, such as an error growing to two lines, reaches the card as a
    // LayoutRequest and does not resize this screen, so resizeEvent() alone would miss it.
    card_->installEventFilter(this);

    auto* column = new QVBoxLayout(card_);
    column->setSpacing(18);
    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    auto* title = label("Dovede", 34, QFont::DemiBold, Theme::ink(), card_);
    title->setObjectName("signInTitle");
    subtitle_ = label({}, 15, QFont::Normal, Theme::inkSoft(), card_);
    subtitle_->setObjectName("signInSubtitle");
    subtitle_->setWordWrap(true);
    header->addWidget(title);
    header->addWidget(subtitle_);
    column->addLayout(header);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(18);
    column->addLayout(rows_);
    // The card stands outside the workspace, whose buttons already take Return: its own
    // (the ringed switch under the fields among them) take it as Space, while Return in a
    // field stays each screen's to answer.
    ReturnPress::pressOnReturn(this);
}

// The returned label must live as long as the screen, since placeCard() goes through the stored
// pointers.
QLabel* SignInCardScreen::errorLabel(QWidget* parent) {
    auto* result = label({}, 13, QFont::Normal, Theme::color(DovedeColor::critical), parent);
    result->setObjectName("signInError");
    result->setWordWrap(true);
    // One line's room, as the label lays out one line of its font.
    result->setText(QStringLiteral("X"));
    const int oneLine = std::max(result->heightForWidth(cardWidth), result->fontMetrics().lineSpacing());
    result->setText({});
    result->setMinimumHeight(oneLine);
    QSizePolicy policy = result->sizePolicy();
    // A hidden widget normally gives up its place in a layout; this keeps it, so showing a
    // sentence of one line moves nothing.
    policy.setRetainSizeWhenHidden(true);
    result->setSizePolicy(policy);
    result->hide();
    errorLines_.push_back(result);
    return result;
}

void SignInCardScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
}

// The filter only looks on: the event still goes to the card, which needs it for its own layout.
bool SignInCardScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == card_ && event->type() == QEvent::LayoutRequest) placeCard();
    return QWidget::eventFilter(watched, event);
}

// Takes from the card's height what each shown sentence needs beyond its one reserved line. In a
// window 800 high, a card of 432 whose error takes 48 with 16 reserved counts as 432 - 32 = 400,
// so its top is at 200, just as with no error.
void SignInCardScreen::placeCard() {
    int resting = card_->hasHeightForWidth() ? card_->heightForWidth(card_->width()) : card_->sizeHint().height();
    for (QLabel* line : errorLines_) {
        if (line->isHidden() || line->text().isEmpty()) continue;
        // Before the first layout a label may have no width yet; the card's inner width, 360 - 48
        // = 312, stands in.
        const int width = line->width() > 0 ? line->width() : cardWidth - 2 * qRound(cardPadding);
        resting -= std::max(0, line->heightForWidth(width) - line->minimumHeight());
    }
    // A card taller than the window starts at the top edge and runs off the bottom, so its title
    // stays in view.
    const int top = std::max(0, (height() - resting) / 2);
    // Setting the margins invalidates the layout, so they are touched only when the top really
    // changes.
    if (outer_->contentsMargins().top() != top) outer_->setContentsMargins(0, top, 0, 0);
}

// The result is a QPushButton behind its QWidget type, so callers may cast it back.
QWidget* SignInCardScreen::textButton(const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(13.5, QFont::Medium));
    // The border is kept transparent so that the ring the keyboard's focus draws moves nothing.
    button->setStyleSheet(
        QString("QPushButton { border: 2px solid transparent; border-radius: 5px; background: transparent;"
                " color: %1; padding: 0px; }"
                "QPushButton:hover { color: %2; } QPushButton:focus { color: %2; border-color: %3; }")
            .arg(Theme::inkMeta().name(QColor::HexArgb), Theme::ink().name(QColor::HexArgb),
                 InspectorButtons::focusRingColor().name(QColor::HexArgb)));
    return button;
}

void SignInCardScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BrandBackdrop::paint(painter, QRectF(rect()));
}

}  // namespace dovede::app
