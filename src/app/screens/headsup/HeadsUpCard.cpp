/*
 * Draws one list entry as a card and reports a left click, Space, Return or Enter as `clicked`.
 * The constructor builds the labels once and fills them through showItem; setItem runs showItem
 * again when a different item arrives, so the labels are reused. Selection is kept apart from the
 * item: setSelected changes the hover look, the accessible description and the outline painted
 * over the base card, and a new item leaves it as it was.
 */
#include "app/screens/headsup/HeadsUpCard.hpp"
#include "app/kit/ShellChrome.hpp"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/kit/text/HeightCachedLabel.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/headsup/HeadsUpScreenPresentation.hpp"

namespace dovede::app {

// prompt_ and detail_ take promptBlock_ as their parent, so it must stay declared before them in
// the class: members are initialised in declaration order.
HeadsUpCard::HeadsUpCard(const HeadsUpItem& item, QWidget* parent)
    : ShellCard(20, parent),
      item_(item),
      sentence_(new HeightCachedLabel(this)),
      promptBlock_(new QWidget(this)),
      prompt_(KitLabels::make({}, Theme::font(11.5, QFont::DemiBold), Theme::inkMeta(), promptBlock_)),
      detail_(KitLabels::make({}, Theme::font(14, QFont::Medium), Theme::inkSoft(), promptBlock_)),
      facts_(KitLabels::make({}, Theme::font(12.5, QFont::Medium), Theme::inkMeta(), this)) {
    setObjectName("headsUpCard");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    // Rich text built only from escaped stretches; links never open.
    sentence_->setObjectName("headsUpCardSentence");
    sentence_->setTextFormat(Qt::RichText);
    // Without text interaction the label leaves mouse presses to the card, so a click on the words
    // counts as a click on the card.
    sentence_->setTextInteractionFlags(Qt::NoTextInteraction);
    sentence_->setOpenExternalLinks(false);
    sentence_->setWordWrap(true);
    // A word longer than the card (a pasted address in a title) is cut at the card's edge
    // rather than widening the card and its list.
    sentence_->setMinimumWidth(1);
    sentence_->setFont(Theme::font(16, QFont::Medium));
    QPalette colours = sentence_->palette();
    colours.setColor(QPalette::WindowText, Theme::ink());
    sentence_->setPalette(colours);

    prompt_->setObjectName("headsUpCardPrompt");
    detail_->setObjectName("headsUpCardDetail");
    detail_->setWordWrap(true);
    facts_->setObjectName("headsUpCardFacts");
    facts_->setWordWrap(true);

    auto* promptLayout = new QVBoxLayout(promptBlock_);
    promptLayout->setContentsMargins(0, 0, 0, 0);
    promptLayout->setSpacing(3);
    promptLayout->addWidget(prompt_);
    promptLayout->addWidget(detail_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);
    layout->addWidget(sentence_);
    layout->addWidget(promptBlock_);
    layout->addWidget(facts_);
    // Not setItem: item_ already equals the item, so setItem would return early and leave the
    // labels empty.
    showItem(item);
}

// Each stretch is cut before it is escaped; the other way round, the cut could fall inside an
// escape sequence and show a broken piece of it.
QString HeadsUpCard::sentenceMarkup(const HeadsUpSentence& sentence) {
    QString markup;
    for (const auto& run : sentence.runs()) {
        // Each stretch shows its start only: a title or reason a page long is read in the
        // inspector, not laid out whole in every card.
        const QString escaped = shownLabelText(run.text).toHtmlEscaped();
        markup += run.strong ? QStringLiteral("<span style=\"font-weight:700\">") + escaped + QStringLiteral("</span>")
                             : escaped;
    }
    // Blanks inside a stretch are kept as typed.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + markup + QStringLiteral("</span>");
}

void HeadsUpCard::setItem(const HeadsUpItem& item) {
    if (item == item_) return;
    item_ = item;
    showItem(item);
}

void HeadsUpCard::showItem(const HeadsUpItem& item) {
    sentence_->setText(sentenceMarkup(item.sentence()));
    // Prompt and answer are drawn as a pair or not at all; this test also guards the dereferences
    // below.
    const bool showsPrompt = item.detailPrompt().has_value() && item.detail().has_value();
    promptBlock_->setVisible(showsPrompt);
    prompt_->setText(showsPrompt ? QString::fromStdString(*item.detailPrompt()) : QString());
    detail_->setText(showsPrompt ? shownLabelText(*item.detail()) : QString());
    facts_->setVisible(!item.metaFragments().empty());
    facts_->setText(QString::fromStdString(HeadsUpScreenPresentation::factsLine(item.metaFragments())));
    // The item's spoken text, its long parts bounded as they are drawn.
    QString spoken = shownLabelText(item.sentence().plainText());
    // Parts are joined with a full stop and a blank: "Review the plan", prompt "Why", answer "It
    // is late" and fact "2 days" are spoken as "Review the plan. Why. It is late. 2 days".
    const auto append = [&spoken](const QString& part) { spoken += QStringLiteral(". ") + part; };
    if (item.detailPrompt()) append(QString::fromStdString(*item.detailPrompt()));
    if (item.detail()) append(shownLabelText(*item.detail()));
    for (const auto& fragment : item.metaFragments()) append(QString::fromStdString(fragment));
    setAccessibleName(spoken);
}

void HeadsUpCard::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    setHover(selected);
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    update();
}

void HeadsUpCard::paintEvent(QPaintEvent* event) {
    ShellCard::paintEvent(event);
    if (hasFocus()) {
        // This painter ends with its block, before the next one opens: Qt allows one active
        // painter on a widget at a time, and a card can be both focused and selected.
        QPainter ring(this);
        ShellChrome::paintFocusRing(ring, cardRect(), DovedeMetric::cardRadius);
    }
    if (!selected_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::color(DovedeColor::accent, 0.35), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen one wide is centred on its path, so the path moves in by half: edges at 0 and 100
    // become 0.5 and 99.5, and the stroke stays within 0 to 100.
    const QRectF outline = cardRect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(outline, DovedeMetric::cardRadius, DovedeMetric::cardRadius);
}

void HeadsUpCard::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release comes here and makes the click.
    event->accept();
}

void HeadsUpCard::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the card still sends its release here, but with a position outside
    // rect(), so it makes no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
        return;
    }
    ShellCard::mouseReleaseEvent(event);
}

void HeadsUpCard::keyPressEvent(QKeyEvent* event) {
    // Qt tells the main Return key from the keypad's Enter, so both are tested.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    ShellCard::keyPressEvent(event);
}

}  // namespace dovede::app
