/*
 * Lays out one past decision as a row: the outcome's pill, then the sentence over its optional
 * note, then the age. The outcome picks a tone, and the tone gives both the pill's text colour and
 * the wash behind it. The row is filled once in the constructor, so the age stays as computed for
 * the `now` passed in until the row is made again.
 */
#include "app/screens/headsup/RecentlyDecidedRow.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"

namespace dovede::app {

namespace {

// HexArgb keeps the alpha, as in "#80ff0000" for a half-transparent red; the default name() would
// drop it and make a translucent wash opaque.
QString hex(const QColor& colour) { return colour.name(QColor::HexArgb); }

}  // namespace

RecentlyDecidedRow::RecentlyDecidedRow(const RecentlyDecidedItem& item, Instant now, QWidget* parent)
    : ShellCard(20, parent) {
    setObjectName("recentlyDecidedRow");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    const auto tone = dovede::tone(item.outcome);
    QFont pillFont = Theme::font(10.5, QFont::DemiBold);
    pillFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    pill_ = KitLabels::make(QString::fromStdString(HeadsUpInspectorPresentation::outcomePill(item.outcome)), pillFont,
                            Theme::foreground(tone), this);
    pill_->setObjectName("recentlyDecidedPill");
    // The capsule's colours only; the text stays plain.
    pill_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 4px 9px; }")
                             .arg(hex(Theme::wash(tone)), hex(Theme::foreground(tone))));

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    sentence_ = KitLabels::make(shownLabelText(item.sentence), Theme::font(13.5), Theme::ink(), this);
    sentence_->setObjectName("recentlyDecidedSentence");
    sentence_->setWordWrap(true);
    texts->addWidget(sentence_);
    // A missing note leaves subtext_ null and adds no line; a note that is present but empty still
    // gets its label.
    if (item.subtext) {
        subtext_ = KitLabels::make(shownLabelText(*item.subtext), Theme::font(12.5), Theme::inkMeta(), this);
        subtext_->setObjectName("recentlyDecidedSubtext");
        subtext_->setWordWrap(true);
        // An empty note keeps its line.
        subtext_->setMinimumHeight(subtext_->fontMetrics().height());
        texts->addWidget(subtext_);
    }

    age_ = KitLabels::make(QString::fromStdString(relativeAge(item.occurredAt, now)), Theme::font(12), Theme::inkMeta(),
                           this);
    age_->setObjectName("recentlyDecidedAge");
    // Fixed at its size hint, so a long sentence wraps instead of squeezing the age; the middle
    // column takes the spare width.
    age_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(pill_, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(age_, 0, Qt::AlignTop);
    // Spoken as outcome, full stop, sentence; the note and the age are not part of the name.
    setAccessibleName(QString::fromStdString(std::string(label(item.outcome)) + ". ") + shownLabelText(item.sentence));
}

}  // namespace dovede::app
