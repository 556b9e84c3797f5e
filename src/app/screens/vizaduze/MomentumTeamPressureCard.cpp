/*
 * Lays out a pressure summary as a header above one card. The constructor does the work in a
 * single pass: the explainer comes first, then either an empty state or the metric tiles, person
 * rows and scope chips. The helpers above it build one widget under the parent they are given and
 * return it for the caller to place in a layout. No part of the summary is kept, so new readings
 * need a new card.
 */
#include "app/screens/vizaduze/MomentumTeamPressureCard.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/kit/EmptyStateView.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/vizaduze/VizaduzeParts.hpp"
#include "core/models/momentum/MomentumPressureCopy.hpp"
#include "core/projections/vizaduze/VizaduzePresentation.hpp"

namespace dovede::app {

namespace {

using VizaduzeParts::Panel;

// Titles come from explainerItems and symbols from explainerSymbols, joined by index alone. The
// loop runs over the items, so there must be at least as many symbols, in the same order.
QWidget* explainer(QWidget* parent) {
    auto* inset = new ShellInset(parent);
    inset->setObjectName("teamPressureExplainer");
    auto* layout = new QVBoxLayout(inset);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(VizaduzeParts::text(toQString(MomentumPressureCopy::explainerTitle),
                                          Theme::font(12.5, QFont::DemiBold), Theme::inkSoft(), 0, inset));
    // Columns are at least 180 wide and 8 apart: a grid 560 wide holds (560 + 8) / 188 = 3 of
    // them, one 370 wide holds 2, and one 300 wide holds 1.
    auto* grid = new VizaduzeParts::ChipGrid(180, 8, inset);
    for (std::size_t index = 0; index < MomentumPressureCopy::explainerItems.size(); ++index) {
        const auto& [title, detail] = MomentumPressureCopy::explainerItems[index];
        auto* item = new QWidget(grid);
        item->setObjectName("teamPressureExplainerItem");
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(VizaduzeParts::symbol(VizaduzePresentation::explainerSymbols[index], 13, Theme::accent(), item),
                       0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        texts->addWidget(VizaduzeParts::text(toQString(title), Theme::font(12.5, QFont::DemiBold), Theme::ink(), 0, item));
        texts->addWidget(VizaduzeParts::text(toQString(detail), Theme::font(11.5), Theme::inkMeta(), 0, item));
        row->addLayout(texts, 1);
        // The grid asks for an item's natural width, which can be smaller for short texts. Qt
        // raises the geometry to this minimum, so an item does not get narrower than the grid's
        // smallest column.
        item->setMinimumWidth(180);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        grid->addItem(item);
    }
    layout->addWidget(grid);
    return inset;
}

// The spoken name joins both labels, so a count of 3 is announced as, say, "Blocking you: 3".
QWidget* metricTile(const QString& label, std::int64_t value, QWidget* parent) {
    auto* tile = new Panel(Theme::inset(), 8, parent);
    tile->setObjectName("teamPressureMetric");
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);
    QFont digits = Theme::font(22, QFont::DemiBold);
    digits.setStyleHint(QFont::System);
    auto* number = VizaduzeParts::text(QString::number(value), digits, Theme::ink(), 1, tile);
    number->setObjectName("teamPressureMetricValue");
    layout->addWidget(number);
    auto* caption = VizaduzeParts::text(label, Theme::font(11.5, QFont::Medium), Theme::inkMeta(), 2, tile);
    caption->setObjectName("teamPressureMetricLabel");
    layout->addWidget(caption);
    tile->setAccessibleName(label + QStringLiteral(": ") + QString::number(value));
    return tile;
}

// The minimum of 104 gives short band texts one common width, so names in neighbouring rows start
// at the same place; a longer text still widens its own pill.
QWidget* pill(MomentumPressureBand band, QWidget* parent) {
    const auto look = VizaduzePresentation::pressurePill(band);
    auto* panel = new Panel(Theme::wash(look.tone), 8, parent);
    panel->setObjectName("teamPressurePill");
    panel->setMinimumWidth(104);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 5, 8, 5);
    auto* text = VizaduzeParts::text(toQString(look.text), Theme::font(11.5, QFont::Bold), Theme::foreground(look.tone),
                                     1, panel);
    text->setObjectName("teamPressurePillText");
    layout->addWidget(text, 0, Qt::AlignCenter);
    return panel;
}

// The pill stands at the top left; the name line and the chips share the column beside it, which
// takes the remaining width.
QWidget* personRow(const MomentumTeamPressurePersonRow& row, QWidget* parent) {
    auto* panel = new Panel(Theme::inset(), 8, parent);
    panel->setObjectName("teamPressurePerson");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(pill(row.pressureBand, panel), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(5);
    auto* line = new QHBoxLayout();
    line->setSpacing(7);
    auto* name = VizaduzeParts::text(toQString(row.shownName()), Theme::font(13.5, QFont::DemiBold), Theme::ink(), 1, panel);
    name->setObjectName("teamPressurePersonName");
    line->addWidget(name);
    if (row.trendLabel) {
        auto* trend = VizaduzeParts::text(toQString(*row.trendLabel), Theme::font(11.5, QFont::Medium),
                                          Theme::inkMeta(), 1, panel);
        trend->setObjectName("teamPressurePersonTrend");
        line->addWidget(trend);
    }
    // Takes up the slack, so the name and the trend stay together at the left.
    line->addStretch(1);
    column->addLayout(line);
    // Without labels no grid is made: even an empty one would add the column's spacing of 5 below
    // the name. Reasons go in ahead of buckets, in one run.
    if (!row.reasonLabels.empty() || !row.bucketLabels.empty()) {
        auto* chips = new VizaduzeParts::ChipGrid(128, 6, panel);
        for (const auto& label : row.reasonLabels) chips->addItem(VizaduzeParts::chip(toQString(label), 8, 4, chips));
        for (const auto& label : row.bucketLabels) chips->addItem(VizaduzeParts::chip(toQString(label), 8, 4, chips));
        column->addWidget(chips);
    }
    layout->addLayout(column, 1);
    layout->addSpacing(8);
    // Names the row by person and band, with the same pill text that is painted; the trend and the
    // chips are not part of it.
    panel->setAccessibleName(toQString(row.shownName()) + QStringLiteral(", ") +
                             toQString(VizaduzePresentation::pressurePill(row.pressureBand).text));
    return panel;
}

}  // namespace

MomentumTeamPressureCard::MomentumTeamPressureCard(const MomentumTeamPressureSummary& summary, QWidget* parent)
    : QWidget(parent) {
    setObjectName("teamPressureCard");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(VizaduzeParts::alignedWithCards(
        VizaduzeParts::sectionHeader("Team pressure",
                                     "Privacy-safe pressure readings for the project. Exact private tasks stay hidden.",
                                     this),
        this));
    auto* card = new ShellCard(20, this);
    auto* content = new QVBoxLayout(card);
    content->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    // The early return leaves the empty state without counters, rows or scope, so anything that
    // must show in both cases has to be added before this check or, like the explainer, in both
    // branches.
    if (summary.isEmpty()) {
        content->setSpacing(12);
        content->addWidget(explainer(card));
        content->addWidget(new EmptyStateView(toQString(MomentumPressureCopy::emptyStateTitle),
                                              toQString(MomentumPressureCopy::emptyStateDetail), "person.3.sequence",
                                              card));
        return;
    }
    content->setSpacing(14);
    content->addWidget(explainer(card));
    // Equal stretch shares the width evenly between the three tiles.
    auto* counters = new QHBoxLayout();
    counters->setSpacing(10);
    counters->addWidget(metricTile(toQString(summary.stalledVisibleLabel()), summary.stalledVisibleCount, card), 1);
    counters->addWidget(metricTile(QStringLiteral("Blocking you"), summary.tasksBlockingYouCount, card), 1);
    counters->addWidget(metricTile(QStringLiteral("Your action helps"), summary.tasksYoureBlockingCount, card), 1);
    content->addLayout(counters);
    if (!summary.personRows.empty()) {
        auto* people = new QVBoxLayout();
        people->setSpacing(8);
        for (const auto& row : summary.personRows) people->addWidget(personRow(row, card));
        content->addLayout(people);
    }
    auto* scope = new QVBoxLayout();
    scope->setSpacing(8);
    auto* scopeLabel = VizaduzeParts::text(toQString(summary.scopeLabel()), Theme::font(12.5, QFont::DemiBold),
                                           Theme::inkSoft(), 0, card);
    scopeLabel->setObjectName("teamPressureScope");
    scope->addWidget(scopeLabel);
    auto* chips = new VizaduzeParts::ChipGrid(150, 6, card);
    chips->setObjectName("teamPressureChips");
    // The reason chips come before the aggregate ones. With neither, the grid stays in the layout
    // with a height of 0, as heightForWidth returns for no items.
    for (const auto& label : summary.reasonCategories) chips->addItem(VizaduzeParts::chip(toQString(label), 9, 5, chips));
    for (const auto& label : summary.aggregateLabels) chips->addItem(VizaduzeParts::chip(toQString(label), 9, 5, chips));
    scope->addWidget(chips);
    content->addLayout(scope);
}

}  // namespace dovede::app
