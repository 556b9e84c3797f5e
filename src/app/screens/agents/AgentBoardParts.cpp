/*
 * Builds the labels, symbols and rows of the agents board as plain Qt widgets, and paints the
 * rounded panel behind them. Text from an agent passes through `shown`, which cuts it, before a
 * label gets it; `paragraph` alone also hands the full text on, to a reveal under the cut start.
 * `chatLine` and `eyebrow` are put together from `label`, `elided` and `symbol`. The builders keep
 * no state: each call makes new widgets under the given parent, which owns them, and colours are
 * fixed at that moment.
 */
#include "app/screens/agents/AgentBoardParts.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/HeightCachedLabel.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/text/WholeTextReveal.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "app/platform/Symbols.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/projections/agents/AgentBoardLook.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::app {

namespace AgentBoardParts {

namespace {

// Cuts first and escapes second: the other way round the cut could fall inside an entity such as
// `&amp;`, and entities would count against the length.
QString escaped(std::string_view text) { return shown(text).toHtmlEscaped(); }

// `html` goes in as it is, so the caller must have escaped it. Both values are given to one `arg`
// call, which leaves a "%1" inside the text alone; chained calls would replace it.
QString colored(const QString& html, const QColor& color) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(QColor::HexArgb), html);
}

}  // namespace

// Converts the whole text, uncut. The length is passed along because a string view need not end in
// a zero byte.
QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString shown(std::string_view text, std::size_t characters) { return shownLabelText(text, characters); }

// Sets the three text roles, since labels, text views and buttons each read a different one. The
// colour applies to the disabled and inactive states as well.
void setColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QLabel* label(std::string_view text, double points, QFont::Weight weight, const QColor& color, QWidget* parent,
              bool wraps) {
    QLabel* out = nullptr;
    if (wraps) {
        auto* wrapping = new WrappingLabel(shown(text), parent);
        wrapping->setWordWrap(true);
        out = wrapping;
    } else {
        out = new QLabel(shown(text), parent);
    }
    // A label guesses the format by default, and a text that looks like markup would be rendered;
    // as plain text "<b>" stays three characters.
    out->setTextFormat(Qt::PlainText);
    out->setFont(Theme::font(points, weight));
    setColor(out, color);
    return out;
}

QLabel* elided(std::string_view text, double points, QFont::Weight weight, const QColor& color, QWidget* parent) {
    // One line, cut with an ellipsis when narrower than its text.
    auto* out = new WrappingLabel(shown(text), parent);
    out->setTextFormat(Qt::PlainText);
    out->setWordWrap(false);
    out->setFont(Theme::font(points, weight));
    // With the width hint ignored, the layout may squeeze the label below its text, which is what
    // brings the ellipsis. Otherwise a long name would push its row wider.
    out->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setColor(out, color);
    return out;
}

// The result is the label itself or a block around it, depending on the length. Either way the
// label carries `name`, so a lookup by that name finds the same thing.
QWidget* paragraph(const SharedText& text, double points, QFont::Weight weight, const QColor& color, QWidget* parent,
                   const QString& name, std::size_t characters) {
    // Measured with the same limit that `shown` gets below, so the button appears exactly when
    // something was left out.
    const bool cut = ShownText::isElided(text.view(), characters);
    auto* block = cut ? new QWidget(parent) : nullptr;
    // Parented to the block when there is one, so that start and reveal are shown, moved and
    // deleted together.
    auto* start = new WrappingLabel(shown(text.view(), characters), cut ? block : parent);
    start->setWordWrap(true);
    start->setTextFormat(Qt::PlainText);
    // The whole is selectable under a start that is cut; a start alone is the whole.
    if (!cut) start->setTextInteractionFlags(Qt::TextSelectableByMouse);
    start->setFont(Theme::font(points, weight));
    start->setObjectName(name);
    setColor(start, color);
    if (!cut) return start;
    // For the name "result" the parts are "result" (the start), "resultBlock", "resultReveal",
    // "resultWhole" and "resultWholeButton".
    block->setObjectName(name + QStringLiteral("Block"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(start);
    // The whole is one press away, laid out only when asked for: a selection that built it
    // at once would lay a page out before the detail shows. Until then the block shares
    // the text with the board.
    auto* reveal = new WholeTextReveal(
        text, {QStringLiteral("Show whole text"), QStringLiteral("Hide whole text"), name + QStringLiteral("Whole"),
               QStringLiteral("Whole text")},
        block);
    reveal->setObjectName(name + QStringLiteral("Reveal"));
    reveal->button()->setObjectName(name + QStringLiteral("WholeButton"));
    column->addWidget(reveal);
    return block;
}

QLabel* symbol(std::string_view name, int points, const QColor& color, QWidget* parent) {
    auto* out = new QLabel(parent);
    out->setObjectName(QStringLiteral("symbol.") + qt(name));
    // Drawn for the parent's pixel ratio, or for 1.0 without a parent. An unknown symbol gives an
    // empty pixmap, yet the fixed size below still keeps its place in the row.
    out->setPixmap(Symbols::tinted(name, points, color, parent ? parent->devicePixelRatioF() : 1.0));
    out->setFixedSize(points + 2, points + 2);
    out->setAlignment(Qt::AlignCenter);
    out->setAccessibleName(QString());
    out->setProperty("decorative", true);
    return out;
}

// The card is a row of separate labels, so that the name alone can shrink; the detail is one rich
// text, so that the line wraps as a whole.
QWidget* chatLine(const AgentChatLineDisplay& line, ChatLineStyle style, QWidget* parent) {
    const QColor soft = Theme::inkSoft();
    if (style == ChatLineStyle::card) {
        auto* row = new QWidget(parent);
        row->setObjectName("chatLine");
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(5);
        layout->addWidget(symbol(AgentBoardLook::providerSymbol(line.provider), 11, soft, row));
        layout->addWidget(label(line.providerTitle, 12, QFont::Normal, soft, row));
        // A card shows only a name that was reported; the detail text of an unreported one appears
        // in the detail style alone.
        if (const auto* reported = std::get_if<AgentChatLineDisplay::Reported>(&line.name)) {
            layout->addWidget(label("\u00B7", 12, QFont::Normal, soft, row));
            auto* name = elided(reported->text, 13, QFont::Medium, Theme::ink(), row);
            name->setObjectName("chatName");
            // The only widget with a stretch factor: it takes the width left over and gives it up
            // first.
            layout->addWidget(name, 1);
        }
        // Likewise an application of the `DetailOnly` kind is left out of a card.
        if (const auto* both = std::get_if<AgentChatLineDisplay::Both>(&line.app)) {
            layout->addWidget(label("\u00B7", 12, QFont::Normal, soft, row));
            // The chat's name gives way before the application's.
            auto* app = label(both->text, 12, QFont::Normal, soft, row);
            app->setObjectName("chatApp");
            layout->addWidget(app);
        }
        // Without a name nothing else claims the spare width, and this keeps the parts together at
        // the left.
        layout->addStretch(0);
        PlainToolTip::set(row, shown(line.tooltip));
        return row;
    }
    QString html = QStringLiteral("%1").arg(escaped(line.providerTitle));
    // Non-breaking spaces, because rich text folds a run of ordinary ones into one.
    const QString separator = QStringLiteral("&nbsp;&nbsp;\u00B7&nbsp;&nbsp;");
    // Each alternative has its own case here, so a new one must be handled before this compiles;
    // the card's `get_if` checks would pass over it silently.
    std::visit(Overloaded{[&](const AgentChatLineDisplay::Reported& reported) {
                              html += separator + colored(QStringLiteral("<span style=\"font-weight:500\">%1</span>")
                                                              .arg(escaped(reported.text)),
                                                          Theme::ink());
                          },
                          [&](const AgentChatLineDisplay::Unreported& unreported) {
                              html += separator + escaped(unreported.detailText);
                          }},
               line.name);
    std::visit(Overloaded{[&](const AgentChatLineDisplay::DetailOnly& app) { html += separator + escaped(app.text); },
                          [&](const AgentChatLineDisplay::Both& app) { html += separator + escaped(app.text); },
                          [](const AgentChatLineDisplay::NoApp&) {}},
               line.app);
    auto* row = new QWidget(parent);
    row->setObjectName("chatLine");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Top alignment keeps the symbol beside the first line when the text wraps.
    layout->addWidget(symbol(AgentBoardLook::providerSymbol(line.provider), 12, soft, row), 0, Qt::AlignTop);
    // Rich text built only from escaped display texts: the agent's words stay text.
    auto* text = new HeightCachedLabel(html, row);
    text->setObjectName("chatLineText");
    text->setTextFormat(Qt::RichText);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setOpenExternalLinks(false);
    text->setWordWrap(true);
    text->setFont(Theme::font(13));
    setColor(text, soft);
    // The label's own text is markup, so a screen reader gets the spoken form, with twice the
    // usual length allowed.
    text->setAccessibleName(shown(line.spoken, 2 * ShownText::rowLength));
    layout->addWidget(text, 1);
    PlainToolTip::set(row, shown(line.tooltip));
    return row;
}

QWidget* eyebrow(const std::optional<AgentStateDisplay>& state, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName("agentTaskEyebrow");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(label(AgentBoardLook::eyebrowTitle, 15, QFont::DemiBold, Theme::ink(), row));
    // A missing state, a missing heading and an empty heading all leave the title alone, without a
    // dangling dot.
    if (state && state->heading && !state->heading->empty()) {
        const QColor tone = Theme::color(AgentBoardLook::color(state->tone));
        layout->addWidget(label("\u00B7", 15, QFont::DemiBold, Theme::inkMeta(), row));
        layout->addWidget(symbol(AgentBoardLook::symbolName(state->state), 14, tone, row));
        auto* heading = label(*state->heading, 15, QFont::DemiBold, tone, row);
        heading->setObjectName("eyebrowHeading");
        layout->addWidget(heading);
    }
    layout->addStretch(1);
    // Takes the state as it came, absent or not, so the spoken text does not depend on which parts
    // were added above.
    row->setAccessibleName(shown(AgentBoardLook::eyebrowSpoken(state)));
    row->setProperty("accessibleRole", QStringLiteral("heading"));
    return row;
}

}  // namespace AgentBoardParts

RoundedPanel::RoundedPanel(Look look, QWidget* parent) : QWidget(parent), look_(std::move(look)) {}

void RoundedPanel::setLook(Look look) {
    look_ = std::move(look);
    // Only a repaint is asked for: the look has no part in the widget's size or layout.
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, which is also where the middle of a border one wide runs.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, look_.radius, look_.radius);
    // Painted first, so it shows through a translucent `fill`; the default is fully clear and
    // skipped.
    if (look_.underFill.alpha() > 0) painter.fillPath(shape, look_.underFill);
    painter.fillPath(shape, look_.fill);
    if (look_.borderWidth > 0) {
        // A pen is centred on its path, so half its width would fall outside the widget and be
        // clipped. Moving in by half keeps it whole: a border 2 wide drawn at inset 1 covers 0 to
        // 2.
        const double inset = look_.borderWidth / 2.0;
        painter.setPen(QPen(look_.border, look_.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), look_.radius, look_.radius);
    }
}

}  // namespace dovede::app
