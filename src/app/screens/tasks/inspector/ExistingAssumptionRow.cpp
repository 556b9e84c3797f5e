#include "app/screens/tasks/inspector/ExistingAssumptionRow.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPainter>
#include <QVBoxLayout>

#include "app/platform/Symbols.hpp"
#include "app/screens/tasks/inspector/BossAvatar.hpp"
#include "app/screens/tasks/inspector/InspectorChrome.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {

void tint(QLabel* label, const QColor& color) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
}

}  // namespace

ExistingAssumptionRow::ExistingAssumptionRow(const ExistingAssumptionRowContent& content, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName("existingAssumptionRow");
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(9);
    avatar_ = new BossAvatar(QString(), this);
    row->addWidget(avatar_, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    // At most two lines, the second ending in "…" when the title goes on.
    title_ = KitLabels::makeWrapped(QString(), Theme::font(13.5, QFont::DemiBold), Theme::ink(), 2, this);
    title_->setObjectName("existingAssumptionTitle");
    subtitle_ = KitLabels::make(QString(), Theme::font(12.5), Theme::inkMeta(), this);
    subtitle_->setObjectName("existingAssumptionSubtitle");
    lines->addWidget(title_);
    lines->addWidget(subtitle_);
    row->addLayout(lines, 1);
    stateIcon_ = new QLabel(this);
    stateIcon_->setObjectName("existingAssumptionStateIcon");
    row->addWidget(stateIcon_, 0, Qt::AlignVCenter);
    for (QLabel* label : {title_, subtitle_, stateIcon_}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Inside a button a label would take the button's text colour instead of its own.
        label->setForegroundRole(QPalette::WindowText);
    }
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An owed row has no assumption to open yet.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!content_.owed) Q_EMIT openRequested(content_.assumptionID);
    });
    setContent(content);
}

void ExistingAssumptionRow::setContent(const ExistingAssumptionRowContent& content) {
    content_ = content;
    avatar_->setName(QString::fromStdString(content.bossName));
    // The row shows the start of a long title; the assumption it opens shows the whole.
    title_->setText(shownLabelText(content.title));
    subtitle_->setText(shownLabelText(content.subtitle));
    // Not saved yet: the title as typed, the line under it in the pending tone.
    tint(title_, content.owed ? Theme::inkSoft() : Theme::ink());
    tint(subtitle_, content.owed ? Theme::foreground(SignalTone::warning) : Theme::inkMeta());
    setCursor(content.owed ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The mark is read whole: it wraps rather than being cut at the column's edge.
    subtitle_->setWordWrap(content.owed);
    if (content.stateIcon) {
        stateIcon_->setPixmap(
            Symbols::tinted(content.stateIcon->symbol, 16, Theme::color(content.stateIcon->color), devicePixelRatioF()));
        stateIcon_->setAccessibleName(QString::fromStdString(content.stateIcon->symbol));
    }
    stateIcon_->setVisible(content.stateIcon.has_value());
    setAccessibleName(title_->text());
    setAccessibleDescription(subtitle_->text());
}

QSize ExistingAssumptionRow::sizeHint() const { return layout()->sizeHint(); }

void ExistingAssumptionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    InspectorChrome::paintRounded(painter, rect(), 14, Theme::inset());
}

}  // namespace dovede::app
