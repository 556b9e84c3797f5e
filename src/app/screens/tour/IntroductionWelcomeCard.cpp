/*
 * Builds the tour's large card once, in the constructor, and afterwards only paints the rounded
 * body behind its child widgets. Three helpers fill one column from top to bottom, taking their
 * texts from the content, which is not kept. They also set the pointers and the row list that the
 * accessors hand out. A click on the main button, or Return, ends in the start callback, and a
 * click on the second button ends in the skip callback.
 */
#include "app/screens/tour/IntroductionWelcomeCard.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/screens/tour/TourCardChrome.hpp"
#include "app/screens/tour/TourCardKeys.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app {

// Both callbacks are called without a check: `start` must hold a function, and so must `skip` when
// the content has a second title.
IntroductionWelcomeCard::IntroductionWelcomeCard(const IntroductionWelcomeContent& content, std::function<void()> start,
                                                 std::function<void()> skip, QWidget* parent)
    : QWidget(parent), start_(std::move(start)), skip_(std::move(skip)) {
    setObjectName("introductionWelcomeCard");
    // The body's corners are rounded, so the widget's own corners must let what lies under them
    // show through.
    setAttribute(Qt::WA_TranslucentBackground);
    // With the width fixed, the wrapped texts decide the height. Of the 520, the margins of 24 on
    // each side leave 472 for the column.
    setFixedWidth(cardWidth);
    setAccessibleName(QString::fromStdString(content.heading));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    // The calls stand in the order of the parts on screen. The last one must run before the
    // connections below, because `primary_` has no value until then.
    addHeader(content, column);
    addOutline(content, column);
    addNoteAndButtons(content, column);

    connect(primary_, &QPushButton::clicked, this, [this] { start_(); });
    // The big card is the only thing to act on: Return presses its main button, from
    // anywhere in the window but the card's other button, which takes Return itself.
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this, nullptr, nullptr, Qt::WindowShortcut);
    // Return goes through the button's own click, so the key and the pointer share the one handler
    // that calls `start_`.
    connect(returnKey, &QShortcut::activated, primary_, &QPushButton::click);
    new TourCardKeys(this, primary_);
}

// The badge beside the eyebrow and heading, and the detail under them.
void IntroductionWelcomeCard::addHeader(const IntroductionWelcomeContent& content, QVBoxLayout* column) {
    auto* header = new QHBoxLayout;
    header->setSpacing(13);
    // Held at the top, the badge stays beside the eyebrow when a long heading wraps.
    header->addWidget(TourCardChrome::badge(38, 17, 12, this), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(5);
    auto* eyebrow = TourCardChrome::text(QString::fromStdString(content.eyebrow), 10.5, QFont::Bold, 0.66, this, 0.8);
    eyebrow->setObjectName("welcomeEyebrow");
    titles->addWidget(eyebrow);
    auto* heading = TourCardChrome::text(QString::fromStdString(content.heading), 22, QFont::DemiBold, 1.0, this, -0.5);
    heading->setObjectName("welcomeHeading");
    titles->addWidget(heading);
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto* detail = TourCardChrome::text(QString::fromStdString(content.detail), 13.5, QFont::Normal, 0.84, this, 0, 2);
    detail->setObjectName("welcomeDetail");
    column->addWidget(detail);
}

void IntroductionWelcomeCard::addOutline(const IntroductionWelcomeContent& content, QVBoxLayout* column) {
    // The outline's panel, drawn even without entries.
    auto* outline = new QFrame(this);
    outline->setObjectName("welcomeOutline");
    // The rule names the panel by its id so that the fill and the radius do not pass down to the
    // rows and labels inside it.
    outline->setStyleSheet(QStringLiteral("#welcomeOutline { background: %1; border-radius: 14px; }")
                               .arg(Theme::color(DovedeColor::inset, 0.06).name(QColor::HexArgb)));
    auto* entries = new QVBoxLayout(outline);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(0);
    // The first entry is told by its number, not its position, so the numbers must differ: entries
    // 1, 2 and 3 get dividers before 2 and 3, and `dividers_` ends at 2.
    for (const auto& step : content.steps) {
        // Every entry after the first begins with a divider.
        if (step.number != content.steps.front().number) {
            auto* divider = new QFrame(outline);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1;")
                                       .arg(Theme::color(DovedeColor::inset, 0.12).name(QColor::HexArgb)));
            entries->addWidget(divider);
            ++dividers_;
        }
        auto* row = new QWidget(outline);
        row->setObjectName("welcomeOutlineRow");
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(13, 11, 13, 11);
        line->setSpacing(11);
        auto* number = TourCardChrome::text(QString::number(step.number), 10.5, QFont::Bold, 0.86, row);
        // The kit's text wraps by default; a number in a fixed square of 18 must stay on one line.
        number->setWordWrap(false);
        number->setFixedSize(18, 18);
        number->setAlignment(Qt::AlignCenter);
        number->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; }")
                                  .arg(Theme::color(DovedeColor::inset, 0.14).name(QColor::HexArgb)));
        // The badge sits a point low, level with the title's first line.
        auto* badgeColumn = new QVBoxLayout;
        badgeColumn->setContentsMargins(0, 1, 0, 0);
        badgeColumn->addWidget(number);
        // The stretch takes the spare height, so the number stays at the top when the texts beside
        // it run to several lines.
        badgeColumn->addStretch(1);
        line->addLayout(badgeColumn);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(TourCardChrome::text(QString::fromStdString(step.title), 12.8, QFont::DemiBold, 1.0, row));
        texts->addWidget(TourCardChrome::text(QString::fromStdString(step.detail), 12, QFont::Normal, 0.66, row));
        // The texts take all the width left in the row: 472 less margins of 26, the number's 18
        // and the gap of 11 is 417.
        line->addLayout(texts, 1);
        // The row is a plain widget without a text of its own, so it is given title and detail as
        // one name.
        row->setAccessibleName(QString::fromStdString(step.title + ". " + step.detail));
        entries->addWidget(row);
        // The list only points at the rows; the outline panel owns them as their parent.
        rows_.push_back(row);
    }
    column->addWidget(outline);
}

// The note, and the row of the main button, its timing and the secondary button.
void IntroductionWelcomeCard::addNoteAndButtons(const IntroductionWelcomeContent& content, QVBoxLayout* column) {
    auto* note = TourCardChrome::text(QString::fromStdString(content.note), 11.5, QFont::Normal, 0.6, this, 0, 1);
    note->setObjectName("welcomeNote");
    column->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Made before the second button, so Tab reaches it first: Qt's default tab order follows
    // creation.
    primary_ = TourCardChrome::primaryButton(QString::fromStdString(content.primaryTitle), this);
    primary_->setObjectName("welcomePrimary");
    buttons->addWidget(primary_);
    if (content.timing) {
        timing_ = TourCardChrome::text(QString::fromStdString(*content.timing), 11.5, QFont::Normal, 0.55, this);
        timing_->setObjectName("welcomeTiming");
        timing_->setWordWrap(false);
        buttons->addWidget(timing_);
    }
    buttons->addSpacing(8);
    // The stretch pushes the second button to the right edge; without one, it keeps the main
    // button and the timing at the left.
    buttons->addStretch(1);
    if (content.secondaryTitle) {
        secondary_ = TourCardChrome::plainButton(QString::fromStdString(*content.secondaryTitle), 12.5, 0.72, this);
        secondary_->setObjectName("welcomeSecondary");
        buttons->addWidget(secondary_);
        // Connected only here, so a card without a second title never calls `skip_`.
        connect(secondary_, &QPushButton::clicked, this, [this] { skip_(); });
    }
    column->addLayout(buttons);
}

void IntroductionWelcomeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TourCardChrome::paintBody(painter, QRectF(rect()), 22);
}

}  // namespace dovede::app
