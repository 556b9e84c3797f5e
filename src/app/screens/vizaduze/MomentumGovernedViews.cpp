/*
 * Turns governed momentum presentations into widget trees for the tabs, and notices into banners
 * and insets. tabContent() picks the section for a tab, the card functions follow whichever
 * alternative the section's variant holds, and the rows below them are built from pills, chips and
 * texts. Nothing here keeps state or connects a signal, so a changed presentation is shown by
 * calling again and replacing the widget. Each widget is created under the parent passed in, which
 * then owns it. Rows and notices also receive one spoken label for the whole element.
 */
#include "app/screens/vizaduze/MomentumGovernedViews.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/screens/vizaduze/VizaduzeParts.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedCopy.hpp"

namespace dovede::app::MomentumGovernedViews {

namespace {

using VizaduzeParts::Panel;

// Wash and text colour come from the same tone. The fixed size policy holds the pill to the size
// of its label; otherwise a layout with room to spare could stretch the wash.
QWidget* pill(const std::string& label, SignalTone tone, QWidget* parent) {
    auto* panel = new Panel(Theme::wash(tone), 8, parent);
    panel->setObjectName("governedPill");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(VizaduzeParts::text(toQString(label), Theme::font(11.5, QFont::Bold), Theme::foreground(tone), 1,
                                          panel));
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return panel;
}

// The minimum width is passed on to the chip grid, 130 inside rows and 150 for the team summary.
// Callers test for an empty list first, so no empty grid takes up spacing in their column.
QWidget* tagGrid(const std::vector<std::string>& labels, int minimumWidth, QWidget* parent) {
    auto* grid = new VizaduzeParts::ChipGrid(minimumWidth, 6, parent);
    grid->setObjectName("governedTagGrid");
    for (const auto& label : labels) grid->addItem(VizaduzeParts::chip(toQString(label), 8, 4, grid));
    return grid;
}

// A row or notice is spoken as one element, by its own label, bounded as its lines are.
void speakAsOne(QWidget* widget, const std::string& label) {
    widget->setAccessibleName(shownLabelText(label, 2 * ShownText::rowLength));
}

// Hands back two things: the card as the result and its column through the reference, which is
// overwritten whatever it held. The column belongs to the card, and what callers add to it lands
// below the header.
QWidget* cardWithHeader(std::string_view title, std::string_view detail, QVBoxLayout*& column, QWidget* parent) {
    auto* card = new ShellCard(20, parent);
    column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(VizaduzeParts::sectionHeader(title, detail, card));
    return card;
}

// Stacks the title with its band, the detail, the waiting and owner line, and the tags. A missing
// optional value adds no widget of its own.
QWidget* taskRow(const MomentumGovernedTaskRowPresentation& row, QWidget* parent) {
    auto* panel = new Panel(Theme::inset(), 8, parent);
    panel->setObjectName("governedTaskRow");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(5);
    auto* titleLine = new QHBoxLayout();
    titleLine->setSpacing(7);
    QFont titleFont = Theme::font(13.5, QFont::DemiBold);
    // A placeholder is set apart from a real title twice, by the italic here and by the paler meta
    // ink below.
    titleFont.setItalic(row.isPlaceholder);
    titleLine->addWidget(VizaduzeParts::text(shownLabelText(row.title), titleFont,
                                             row.isPlaceholder ? Theme::inkMeta() : Theme::ink(), 2, panel));
    // The label decides whether there is a pill: a label without a tone is drawn neutral, a tone
    // without a label is not drawn.
    if (row.bandLabel) titleLine->addWidget(pill(*row.bandLabel, row.bandTone.value_or(SignalTone::neutral), panel));
    titleLine->addStretch(1);
    column->addLayout(titleLine);
    if (row.detail) {
        column->addWidget(VizaduzeParts::text(shownLabelText(*row.detail), Theme::font(12), Theme::inkMeta(), 0, panel));
    }
    auto* meta = new QHBoxLayout();
    meta->setSpacing(8);
    // The clock belongs to the waiting label, so the two appear together or not at all.
    if (row.waitingLabel) {
        meta->addWidget(VizaduzeParts::symbol("clock", 12, Theme::inkSoft(), panel));
        meta->addWidget(VizaduzeParts::text(toQString(*row.waitingLabel), Theme::font(11.5, QFont::Medium),
                                            Theme::inkSoft(), 0, panel));
    }
    if (row.ownerLine) {
        meta->addWidget(VizaduzeParts::text(toQString(*row.ownerLine), Theme::font(11.5), Theme::inkSoft(), 1, panel));
    }
    meta->addStretch(1);
    column->addLayout(meta);
    if (!row.tags.empty()) column->addWidget(tagGrid(row.tags, 130, panel));
    // The spoken label comes finished from the presentation; a field added to the visible row is
    // not spoken until that label includes it.
    speakAsOne(panel, row.accessibilityLabel);
    return panel;
}

QWidget* personRow(const MomentumGovernedPersonPresentation& person, QWidget* parent) {
    auto* panel = new Panel(Theme::inset(), 8, parent);
    panel->setObjectName("governedPersonRow");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    // The pill has a fixed size, so a frame around it provides the column width. A pill 60 wide
    // leaves 44 of stretch within the 104, and the names of such rows start at the same place; a
    // pill wider than 104 widens its own frame.
    auto* pillFrame = new QWidget(panel);
    auto* pillLayout = new QHBoxLayout(pillFrame);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    pillLayout->addWidget(pill(person.bandLabel, person.bandTone, pillFrame));
    pillLayout->addStretch(1);
    pillFrame->setMinimumWidth(104);
    row->addWidget(pillFrame, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(5);
    auto* nameLine = new QHBoxLayout();
    nameLine->setSpacing(7);
    nameLine->addWidget(VizaduzeParts::text(toQString(person.name), Theme::font(13.5, QFont::DemiBold), Theme::ink(), 1,
                                            panel));
    if (person.trendLabel) {
        nameLine->addWidget(VizaduzeParts::text(toQString(*person.trendLabel), Theme::font(11.5, QFont::Medium),
                                                Theme::inkMeta(), 1, panel));
    }
    nameLine->addStretch(1);
    column->addLayout(nameLine);
    if (!person.tags.empty()) column->addWidget(tagGrid(person.tags, 130, panel));
    row->addLayout(column, 1);
    speakAsOne(panel, person.accessibilityLabel);
    return panel;
}

QWidget* bandGroup(const MomentumGovernedBandGroup& group, QWidget* parent) {
    auto* panel = new Panel(Theme::wash(group.tone), 10, parent);
    panel->setObjectName("governedBandGroup");
    // The group is named by its own accessibility title, and each person row inside keeps the
    // spoken label it sets for itself.
    panel->setAccessibleName(toQString(group.accessibilityTitle));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    QFont titleFont = Theme::font(10.5, QFont::Black);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    // Upper case is applied to the shown text only; the title in the presentation and the spoken
    // title stay as given.
    column->addWidget(
        VizaduzeParts::text(toQString(group.title).toUpper(), titleFont, Theme::foreground(group.tone), 0, panel));
    for (const auto& person : group.people) column->addWidget(personRow(person, panel));
    return panel;
}

}  // namespace

// Symbol, text and detail all use the tone's ink here, whereas noticeInset() gives the tone to the
// symbol alone.
QWidget* banner(const MomentumGovernedNotice& notice, QWidget* parent) {
    const QColor ink = Theme::foreground(notice.tone);
    auto* panel = new Panel(Theme::wash(notice.tone), 8, parent);
    panel->setObjectName("governedBanner");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(11, 8, 11, 8);
    row->setSpacing(8);
    auto* icon = VizaduzeParts::symbol(notice.systemImage, 12, ink, panel);
    // The symbol sits at the top, since the text may wrap, and the margin of one lowers it
    // slightly against the first line.
    icon->setContentsMargins(0, 1, 0, 0);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(VizaduzeParts::text(toQString(notice.text), Theme::font(12.5, QFont::Medium), ink, 2, panel));
    if (notice.detail) texts->addWidget(VizaduzeParts::text(toQString(*notice.detail), Theme::font(11.5), ink, 2, panel));
    row->addLayout(texts, 1);
    // The detail is joined as a second sentence: the text "Paused" with the detail "No signal" is
    // spoken as "Paused. No signal". Without a detail the text stands alone.
    speakAsOne(panel, notice.detail ? notice.text + ". " + *notice.detail : notice.text);
    return panel;
}

// Only the symbol carries the tone; text and detail keep the usual inks, so they read like the
// other content of the card.
QWidget* noticeInset(const MomentumGovernedNotice& notice, QWidget* parent) {
    auto* inset = new ShellInset(parent);
    inset->setObjectName("governedNoticeInset");
    auto* row = new QHBoxLayout(inset);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(VizaduzeParts::symbol(notice.systemImage, 15, Theme::foreground(notice.tone), inset), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    texts->addWidget(VizaduzeParts::text(toQString(notice.text), Theme::font(13.5, QFont::DemiBold), Theme::ink(), 0, inset));
    if (notice.detail) {
        texts->addWidget(VizaduzeParts::text(toQString(*notice.detail), Theme::font(12.5), Theme::inkSoft(), 0, inset));
    }
    row->addLayout(texts, 1);
    speakAsOne(inset, notice.detail ? notice.text + ". " + *notice.detail : notice.text);
    return inset;
}

QWidget* taskListCard(const MomentumGovernedTaskSectionPresentation& section, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    auto* card = cardWithHeader(section.title, section.detail, column, parent);
    card->setObjectName("governedTaskListCard");
    // The alternative held decides, not the number of rows: Rows without entries gives the header
    // and an empty list, and a footnote can still follow.
    if (const auto* rows = std::get_if<MomentumGovernedTaskListPresentation::Rows>(&section.list.value)) {
        auto* list = new QVBoxLayout();
        list->setSpacing(8);
        for (const auto& row : rows->rows) list->addWidget(taskRow(row, card));
        column->addLayout(list);
        if (rows->footnote) {
            auto* footnote = VizaduzeParts::text(toQString(*rows->footnote), Theme::font(12), Theme::inkMeta(), 0, card);
            footnote->setObjectName("governedFootnote");
            column->addWidget(footnote);
        }
    } else {
        // Reached when the value is not Rows. The notice is dereferenced here, so every
        // alternative besides Rows has to supply one.
        column->addWidget(noticeInset(*section.list.notice(), card));
    }
    return card;
}

QWidget* teamCard(const MomentumGovernedTeamPresentation& team, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    auto* card =
        cardWithHeader(MomentumGovernedCopy::teamPressureTitle, MomentumGovernedCopy::teamPressureDetail, column, parent);
    card->setObjectName("governedTeamCard");
    // An unavailable team shows its notice under the header and nothing else, hence the early
    // return.
    if (const auto* missing = std::get_if<MomentumGovernedTeamPresentation::Unavailable>(&team.value)) {
        column->addWidget(noticeInset(missing->notice, card));
        return card;
    }
    // std::get throws when the variant holds something else, so a further alternative would need
    // its own branch above this line.
    const auto& governed = std::get<MomentumGovernedTeamPresentation::Governed>(team.value);
    // These parts do not exclude one another: a members notice can stand above band groups, and a
    // summary notice above summary labels. The order of the statements is the order on the card.
    if (governed.emptyNotice) column->addWidget(noticeInset(*governed.emptyNotice, card));
    if (governed.membersNotice) column->addWidget(noticeInset(*governed.membersNotice, card));
    for (const auto& group : governed.bandGroups) column->addWidget(bandGroup(group, card));
    if (governed.summaryNotice) column->addWidget(noticeInset(*governed.summaryNotice, card));
    if (!governed.summaryLabels.empty()) column->addWidget(tagGrid(governed.summaryLabels, 150, card));
    return card;
}

// There is no default case, which lets a compiler point out an enumerator that has no case here.
QWidget* tabContent(const MomentumGovernedPresentation& presentation, MomentumTab tab, QWidget* parent) {
    switch (tab) {
        case MomentumTab::tasksBlockingYou: return taskListCard(presentation.tasksBlockingYou, parent);
        case MomentumTab::tasksYoureBlocking: return taskListCard(presentation.tasksYoureBlocking, parent);
        case MomentumTab::teamPressure: return teamCard(presentation.teamPressure, parent);
        case MomentumTab::away: break;
    }
    // The away tab ends here. An empty widget instead of null means the caller can place the
    // result in a layout without a test.
    return new QWidget(parent);
}

}  // namespace dovede::app::MomentumGovernedViews
