/*
 * Shows an assumption's thread as a column of rows and rebuilds them whenever the entries or the
 * time they are told against change. addTo creates the section and its divider together, and from
 * then on setEntries shows or hides the two as one. Rows are never edited in place: a changed
 * thread drops them and builds each one again through entryRow.
 */
#include "app/screens/headsup/HeadsUpThreadSection.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "app/screens/headsup/InspectorPrimitives.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"

namespace dovede::app {

namespace {

// Builds one row: a thin vertical rule, then a column with the actor's line above the detail. The
// row keeps no link to the entry, so a later change needs a new row.
QWidget* entryRow(const AssumptionThreadEntryProjection& entry, Instant now, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName("headsUpThreadEntry");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* rule = new QWidget(row);
    rule->setObjectName("headsUpThreadRule");
    rule->setFixedWidth(2);
    // A plain QWidget does not paint its palette's Window colour unless this is on; without it the
    // rule would be invisible.
    rule->setAutoFillBackground(true);
    QPalette colours = rule->palette();
    colours.setColor(QPalette::Window, Theme::color(DovedeColor::inkFaint, 0.3));
    rule->setPalette(colours);
    layout->addWidget(rule);

    auto* column = new QVBoxLayout();
    column->setSpacing(2);
    auto* line = new QHBoxLayout();
    line->setSpacing(6);
    auto* actor = KitLabels::make(QString::fromStdString(entry.actor), Theme::font(12.5, QFont::DemiBold),
                                  Theme::ink(), row);
    actor->setObjectName("headsUpThreadActor");
    actor->setWordWrap(true);
    line->addWidget(actor);
    if (entry.owedMark) {
        // Not saved yet: no age, a quiet line in the pending tone instead.
        auto* mark = KitLabels::make(QString::fromStdString(*entry.owedMark), Theme::font(11.5),
                                     Theme::foreground(SignalTone::warning), row);
        mark->setObjectName("headsUpThreadOwedMark");
        mark->setWordWrap(true);
        // The stretch gives the mark the width the name leaves, so a long one has room to wrap.
        line->addWidget(mark, 1);
    } else {
        auto* age = KitLabels::make(QString::fromStdString(relativeAge(entry.occurredAt, now)),
                                    Theme::font(11.5), Theme::inkMeta(), row);
        age->setObjectName("headsUpThreadAge");
        // The age is a few characters and is read whole: a told-apart name long enough to
        // wrap takes its second line rather than the age's room.
        age->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->addWidget(age, 0, Qt::AlignTop);
        // The stretch takes the leftover width, keeping the age next to the name instead of at the
        // far edge.
        line->addStretch(1);
    }
    column->addLayout(line);
    // An entry without detail gets no label, which would otherwise add a blank line and its
    // spacing.
    if (!entry.detail.empty()) {
        auto* detail = InspectorPrimitives::paragraph(shownLabelText(entry.detail), 13, Theme::inkSoft(), row);
        detail->setObjectName("headsUpThreadDetail");
        column->addWidget(detail);
    }
    layout->addLayout(column, 1);
    return row;
}

}  // namespace

// The divider is made first because the constructor stores it and hides it. Both are children of
// `parent`; `column` only places them, divider above section.
HeadsUpThreadSection* HeadsUpThreadSection::addTo(QVBoxLayout* column, QWidget* parent) {
    auto* divider = InspectorPrimitives::divider(parent);
    auto* section = new HeadsUpThreadSection(divider, parent);
    column->addWidget(divider);
    column->addWidget(section);
    return section;
}

HeadsUpThreadSection::HeadsUpThreadSection(QWidget* divider, QWidget* parent) : QWidget(parent), divider_(divider) {
    setObjectName("headsUpThreadSection");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(InspectorPrimitives::sectionLabel("Thread", this));
    rows_ = new QVBoxLayout();
    rows_->setSpacing(10);
    layout->addLayout(rows_);
    divider_->setVisible(false);
    setVisible(false);
}

void HeadsUpThreadSection::setEntries(const std::vector<AssumptionThreadEntryProjection>& entries, Instant now) {
    // Most updates change neither the thread nor the minute its ages are read at.
    if (shown_ && entries == entries_ && now == now_) return;
    shown_ = true;
    entries_ = entries;
    now_ = now;
    while (auto* item = rows_->takeAt(0)) {
        // takeAt hands over the layout item but not the widget, so each is disposed of separately;
        // deleteLater leaves the widget alive until control returns to the event loop.
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    for (const auto& entry : entries_) rows_->addWidget(entryRow(entry, now_, this));
    divider_->setVisible(!entries_.empty());
    setVisible(!entries_.empty());
}

}  // namespace dovede::app
