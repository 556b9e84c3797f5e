#include "app/screens/agents/AgentTaskCardView.hpp"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <QLabel>

#include <cmath>
#include <map>
#include <optional>

#include "app/kit/Theme.hpp"
#include "app/screens/agents/AgentBoardParts.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "core/projections/agents/AgentBoardLook.hpp"
#include "core/projections/agents/AgentRelativeTime.hpp"

namespace dovede::app {

using namespace AgentBoardParts;

namespace {

constexpr double cardRadius = 18;
constexpr int titleMaximumLines = 4;
// Narrower than this (a card in a lane narrowed beside the detail column), the age goes
// under the title, so that the title keeps the card's width and breaks between words.
constexpr int ageBesideTitleWidth = 240;

QBoxLayout::Direction headerDirection(int cardWidth) {
    return cardWidth >= ageBesideTitleWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
}

// A row of a symbol and one line of soft text cut with an ellipsis, and a "+N" count.
QWidget* captionRow(std::string_view symbolName, std::string_view text, std::int64_t more, const QColor& color,
                    QWidget* parent, const char* name) {
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(symbol(symbolName, 11, color, row));
    auto* line = elided(text, 12, QFont::Normal, color, row);
    line->setObjectName("captionText");
    layout->addWidget(line, 1);
    if (more >= 1) {
        auto* count = label(AgentBoardLook::moreCount(more), 12, QFont::Normal, color, row);
        count->setObjectName("moreCount");
        layout->addWidget(count);
    }
    return row;
}

// The state line's text: the word in semibold, then " · " and the referent in the soft
// ink, wrapped at most onto two lines; a referent that needs more stops at the end of the
// second with an ellipsis. Its height follows its width, so a card narrowed with its lane
// grows to the two lines instead of clipping them.
class StateText final : public QLabel {
public:
    StateText(QString word, std::optional<QString> referent, const QColor& tone, const QColor& soft, QWidget* parent)
        : QLabel(parent), word_(std::move(word)), referent_(std::move(referent)), soft_(soft) {
        setObjectName("stateText");
        setTextFormat(Qt::RichText);
        setWordWrap(true);
        setFont(Theme::font(13));
        setColor(this, tone);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setText(shownFor(std::max(1, width())));
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QMargins margins = contentsMargins();
        const int inner = std::max(1, width - margins.left() - margins.right());
        // A layout pass asks at a few widths many times over: each is laid out once.
        auto found = heights_.find(inner);
        if (found == heights_.end()) {
            if (heights_.size() > 8) heights_.clear();
            found = heights_.emplace(inner, laidOut(shownFor(inner), inner).height).first;
        }
        return found->second + margins.top() + margins.bottom();
    }
    QSize sizeHint() const override {
        // As wide as the text on one line; as tall as it stands at the present width.
        if (!wide_) wide_ = laidOut(html(referent_), 100000).width;
        return {*wide_, heightForWidth(width() > 0 ? width() : *wide_)};
    }
    QSize minimumSizeHint() const override { return {0, heightForWidth(std::max(1, width()))}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        const QMargins margins = contentsMargins();
        const QString shown = shownFor(std::max(1, event->size().width() - margins.left() - margins.right()));
        if (shown != text()) setText(shown);
        QLabel::resizeEvent(event);
    }

private:
    struct Layout {
        int lines = 0;
        int width = 0;
        int height = 0;
    };
    static constexpr int maximumLines = 2;

    // Built from escaped display texts only: the agent's words stay text.
    QString html(const std::optional<QString>& referent) const {
        QString out = QStringLiteral("<span style=\"font-weight:600\">%1</span>").arg(word_.toHtmlEscaped());
        if (referent) {
            out += QStringLiteral("<span style=\"color:%1\"> \u00B7 %2</span>")
                       .arg(soft_.name(QColor::HexArgb), referent->toHtmlEscaped());
        }
        return out;
    }

    Layout laidOut(const QString& html, int width) const {
        QTextDocument document;
        document.setDefaultFont(font());
        document.setDocumentMargin(0);
        document.setHtml(html);
        document.setTextWidth(width);
        Layout out;
        // Asking for the size lays the whole text out; the lines are counted after.
        out.height = static_cast<int>(std::ceil(document.size().height()));
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (const QTextLayout* layout = block.layout()) out.lines += layout->lineCount();
        }
        out.width = static_cast<int>(std::ceil(document.idealWidth()));
        return out;
    }

    // The text shown at `width`: whole when it fits two lines, otherwise the longest start
    // of the referent that does, ended with an ellipsis.
    QString shownFor(int width) const {
        if (const auto found = shown_.find(width); found != shown_.end()) return found->second;
        QString out = html(referent_);
        if (referent_ && laidOut(out, width).lines > maximumLines) {
            qsizetype fits = 0;
            qsizetype tooLong = referent_->size();
            while (tooLong - fits > 1) {
                const qsizetype middle = (fits + tooLong) / 2;
                if (laidOut(html(cut(middle)), width).lines <= maximumLines) {
                    fits = middle;
                } else {
                    tooLong = middle;
                }
            }
            out = html(cut(fits));
        }
        if (shown_.size() > 8) shown_.clear();
        shown_.emplace(width, out);
        return out;
    }

    QString cut(qsizetype length) const { return referent_->left(length).trimmed() + QStringLiteral("\u2026"); }

    QString word_;
    std::optional<QString> referent_;
    QColor soft_;
    // The text shown and its height at each width asked for lately, and the width of the
    // whole on one line: a layout pass asks at a few widths.
    mutable std::map<int, QString> shown_;
    mutable std::map<int, int> heights_;
    mutable std::optional<int> wide_;
};

}  // namespace

AgentTaskCardView::AgentTaskCardView(QWidget* parent) : QAbstractButton(parent) {
    setObjectName("agentTaskCard");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleDescription(qt(AgentBoardLook::cardHint));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(6);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT selectRequested(card_.id); });
}

void AgentTaskCardView::setDisplay(const AgentCardDisplay& card, const std::optional<AgentEvidenceDisplay>& evidence,
                             Instant now, const ZonedCalendar& calendar) {
    if (built_ && card == card_ && evidence == evidence_) {
        // A new clock reading alone changes the age and nothing else.
        if (shownAt_ != now) retell(now, calendar);
        return;
    }
    card_ = card;
    evidence_ = evidence;
    shownAt_ = now;
    rebuild(now, calendar);
    built_ = true;
}

void AgentTaskCardView::rebuild(Instant now, const ZonedCalendar& calendar) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Hidden now, deleted once control is back in the event loop: a rebuilt card never
        // shows its old lines under its new ones.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QColor soft = Theme::inkSoft();

    auto* header = new QWidget(this);
    auto* headerRow = new QBoxLayout(headerDirection(width()), header);
    header_ = headerRow;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(headerRow->direction() == QBoxLayout::LeftToRight ? 10 : 2);
    auto* title = label(card_.title, 15, QFont::DemiBold, Theme::ink(), header, true);
    title->setObjectName("cardTitle");
    // A card is read at a glance: a long title stops at the end of its fourth line.
    static_cast<WrappingLabel*>(title)->setMaximumLines(titleMaximumLines);
    headerRow->addWidget(title, 1, Qt::AlignTop);
    auto* age = label(AgentRelativeTime::bucket(card_.lastReportAt, now, calendar).text(), 12, QFont::Normal, soft,
                      header);
    age->setObjectName("cardAge");
    PlainToolTip::set(age, shown(card_.lastReportText));
    age_ = age;
    headerRow->addWidget(age, 0, Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(header);

    layout->addWidget(chatLine(card_.chatLine, ChatLineStyle::card, this));

    if (card_.state.heading) {
        const QColor tone = Theme::color(AgentBoardLook::color(card_.state.tone));
        auto* row = new QWidget(this);
        row->setObjectName("stateLine");
        auto* stateRow = new QHBoxLayout(row);
        stateRow->setContentsMargins(0, 0, 0, 0);
        stateRow->setSpacing(6);
        stateRow->addWidget(symbol(AgentBoardLook::symbolName(card_.state.state), 13, tone, row), 0, Qt::AlignTop);
        // The referent's start only: finding how much of it fits two lines lays it out a
        // few times over.
        auto* text = new StateText(shown(card_.state.word),
                                   card_.state.referent ? std::optional(shown(*card_.state.referent)) : std::nullopt,
                                   tone, soft, row);
        stateRow->addWidget(text, 1);
        layout->addWidget(row);
    }

    if (evidence_) {
        if (const auto* reported = std::get_if<AgentEvidenceDisplay::Reported>(&evidence_->value)) {
            layout->addWidget(captionRow("link", reported->shown, reported->more, Theme::ink(), this, "evidenceLine"));
        } else if (const auto* none = std::get_if<AgentEvidenceDisplay::None>(&evidence_->value)) {
            layout->addWidget(captionRow("minus.circle", none->text, 0, soft, this, "evidenceLine"));
        }
    }
    if (card_.taggedCaption) layout->addWidget(captionRow("tag", *card_.taggedCaption, 0, soft, this, "taggedRow"));
    if (card_.after) {
        layout->addWidget(captionRow("arrow.turn.down.right", card_.after->title, card_.after->more, soft, this, "afterRow"));
    }
    if (card_.phaseCount) {
        auto* phases = label(*card_.phaseCount, 12, QFont::Normal, soft, this);
        phases->setObjectName("phaseCount");
        layout->addWidget(phases);
    }
    // The card's lines are read as the card: clicks and the reader go to the button.
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(shown(card_.spoken, 2 * ShownText::rowLength));
    updateGeometry();
}

QString AgentTaskCardView::relativeTime() const { return age_ ? age_->text() : QString(); }

void AgentTaskCardView::retell(Instant now, const ZonedCalendar& calendar) {
    shownAt_ = now;
    if (age_) age_->setText(qt(AgentRelativeTime::bucket(card_.lastReportAt, now, calendar).text()));
}

Instant AgentTaskCardView::nextAgeChange(Instant now, const ZonedCalendar& calendar) const {
    return AgentRelativeTime::nextChange(card_.lastReportAt, now, calendar);
}

void AgentTaskCardView::setSelectedCard(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    setProperty("selected", selected);
    QAccessible::State state;
    state.selected = true;
    QAccessibleStateChangeEvent event(this, state);
    QAccessible::updateAccessibility(&event);
    update();
}

void AgentTaskCardView::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (header_ == nullptr) return;
    const QBoxLayout::Direction direction = headerDirection(width());
    if (header_->direction() == direction) return;
    header_->setDirection(direction);
    header_->setSpacing(direction == QBoxLayout::LeftToRight ? 10 : 2);
}

void AgentTaskCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    painter.fillPath(shape, Theme::canvas());
    painter.fillPath(shape, Theme::quiet());
    const double width = selected_ ? 2.0 : 1.0;
    painter.setPen(QPen(selected_ ? Theme::accent() : Theme::color(DovedeColor::ink, 0.1), width));
    painter.setBrush(Qt::NoBrush);
    const double inset = width / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cardRadius, cardRadius);
    if (hasFocus()) {
        painter.setPen(QPen(Theme::color(DovedeColor::accent, 0.5), 1, Qt::DashLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), cardRadius - 3, cardRadius - 3);
    }
}

bool AgentTaskCardView::hitButton(const QPoint& position) const {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cardRadius, cardRadius);
    return shape.contains(position);
}

QMenu* AgentTaskCardView::makeContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName("agentCardMenu");
    QAction* expand = menu->addAction(qt(AgentBoardLook::expandDetailsTitle));
    expand->setObjectName("expandDetails");
    const WorkItemID id = card_.id;
    connect(expand, &QAction::triggered, this, [this, id] { Q_EMIT expandRequested(id); });
    return menu;
}

void AgentTaskCardView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace dovede::app
