/*
 * Fills a scroll area with one agent task: its header, owner state and stop rows, the task it
 * waits on, its sections, attachments and a footer. setTask stores the values it is given and
 * returns early when they are unchanged; otherwise rebuild makes a whole new widget tree from them
 * and swaps it for the old one. The section builders read the stored card, detail and time, so
 * setTask has to store those before they run. Rows are mostly made without a parent and handed to
 * whichever layout takes them in. Clicks leave through the selection store, the agents store or
 * the link opener.
 */
#include "app/screens/agents/AgentTaskDetailView.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <unordered_set>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/HeightCachedLabel.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/agents/AgentBoardParts.hpp"
#include "app/screens/agents/AgentControlRows.hpp"
#include "app/screens/agents/AgentControlStates.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/projections/agents/AgentBoardLook.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::app {

using namespace AgentBoardParts;

namespace {

// The heading shows two or three lines of a long title; the whole stands under it.
constexpr std::size_t titleCharacters = 120;

// A line one pixel high, painted by its stylesheet background with the frame's own border switched
// off. The colour is written as HexArgb because the default name drops the alpha, and the ink at
// 0.08 would come out solid.
QWidget* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName("detailDivider");
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(Theme::color(DovedeColor::ink, 0.08).name(QColor::HexArgb)));
    return line;
}

// The inset section: its title above a rounded box whose rows stack 10 apart.
struct InsetSection {
    // The caller places `outer` in a layout and adds rows to `box`. Adding a widget to `box` moves
    // it under the inner panel, so rows created with `outer` as their parent do not stay its
    // direct children.
    QWidget* outer;
    QVBoxLayout* box;
};
// With a null parent the caller owns `outer` until a layout adopts it; deleting `outer` then takes
// the heading, the panel and the rows with it.
InsetSection insetSection(std::string_view title, const char* name, QWidget* parent) {
    auto* outer = new QWidget(parent);
    outer->setObjectName(name);
    auto* column = new QVBoxLayout(outer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // An empty title leaves the heading out altogether, so no blank line or spacing stands above
    // the box. The requests section relies on this.
    if (!title.empty()) {
        auto* heading = label(title, 12, QFont::DemiBold, Theme::inkSoft(), outer);
        heading->setObjectName("sectionTitle");
        column->addWidget(heading);
    }
    auto* panel = new RoundedPanel({Theme::inset(), Qt::transparent, 20}, outer);
    panel->setObjectName("sectionBox");
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(14, 14, 14, 14);
    box->setSpacing(10);
    column->addWidget(panel);
    return {outer, box};
}

// The visible text is the same on each of these buttons, so the accessible name carries the task's
// title to tell them apart. The click is left unconnected: the caller has to connect it.
QPushButton* openButton(std::string_view title, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Open"), parent);
    button->setObjectName("openButton");
    button->setFont(Theme::font(12));
    InspectorButtons::dressPlain(button);
    button->setAccessibleName(shown(AgentBoardLook::openAccessibleName(ShownText::elided(title))));
    return button;
}

// Hands back the label it was given, so that a call can wrap a new label in place inside a list of
// lines.
QLabel* selectable(QLabel* text) {
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return text;
}

// The text block of a row, read as one element.
QWidget* textBlock(const std::vector<QWidget*>& lines, const std::string& spoken, QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName("rowText");
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (QWidget* line : lines) {
        // The lines come in without a parent and must not be null. From here the block owns them,
        // stacked in the order of the list.
        line->setParent(block);
        column->addWidget(line);
    }
    // The limit is twice a row's length because this one name stands for several lines.
    block->setAccessibleName(shown(spoken, 2 * ShownText::rowLength));
    return block;
}

// Lays out the leading marks, then the text, then the trailing widget, and takes ownership of them
// all. `block` must not be null; `trailing` may be, and the row then ends with the text.
QWidget* rowOf(std::vector<QWidget*> leading, QWidget* block, QWidget* trailing, QWidget* parent, const char* name) {
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* widget : leading) {
        widget->setParent(row);
        layout->addWidget(widget);
    }
    block->setParent(row);
    // Only the text stretches. It takes the spare width, so it has room to wrap and a trailing
    // button is pushed to the far edge.
    layout->addWidget(block, 1);
    if (trailing != nullptr) {
        trailing->setParent(row);
        layout->addWidget(trailing);
    }
    return row;
}

// The mark's symbol and colour both come from the phase's status. The status is also written as a
// second line only when the display supplies a visible title for it.
QWidget* checkpointRow(const AgentPhaseRowDisplay& phase, QWidget* parent) {
    const auto look = AgentBoardLook::checkpoint(phase.status);
    std::vector<QWidget*> lines{label(phase.title, 14, QFont::Normal, Theme::ink(), nullptr, true)};
    if (phase.visibleStatusTitle) lines.push_back(label(*phase.visibleStatusTitle, 12, QFont::Normal, Theme::inkSoft(), nullptr));
    auto* row = rowOf({symbol(look.symbol, 17, Theme::color(look.color), nullptr)}, textBlock(lines, phase.spoken, nullptr),
                      nullptr, parent, "checkpointRow");
    row->setAccessibleName(shown(phase.spoken, 2 * ShownText::rowLength));
    return row;
}

// One label in two tones: a soft "On " and the phase title in medium weight. It needs rich text,
// which is why it is not built with the plain label helper.
QWidget* phaseCaption(const AgentProgressPhaseDisplay& phase, QWidget* parent) {
    const auto look = AgentBoardLook::checkpoint(phase.status);
    // The title is escaped because the label parses HTML: a title such as "a<b>c" would otherwise
    // lose its "<b>" and turn bold. One arg call fills both places at once, so a title that itself
    // holds %1 is left as it is.
    auto* text = new HeightCachedLabel(QStringLiteral("<span style=\"color:%1\">On </span><span style=\"font-weight:500\">%2</span>")
                                .arg(Theme::inkSoft().name(QColor::HexArgb), shown(phase.title).toHtmlEscaped()),
                            nullptr);
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setFont(Theme::font(12));
    setColor(text, Theme::ink());
    auto* row = rowOf({symbol(look.symbol, 12, Theme::color(look.color), nullptr)}, text, nullptr, parent, "phaseCaption");
    row->setAccessibleName(shown(phase.caption, 2 * ShownText::rowLength));
    return row;
}

}  // namespace

// The row factory and the link opener may both be empty. Each is tested before it is called, and a
// new use has to do the same.
AgentTaskDetailView::AgentTaskDetailView(AgentsStore& agents, SelectionStore& selection, AgentControlStates& states,
                                         AttachmentRowFactory attachmentRow, LinkOpener openLink, QWidget* parent)
    : QScrollArea(parent),
      agents_(agents),
      selection_(selection),
      states_(states),
      attachmentRow_(std::move(attachmentRow)),
      openLink_(std::move(openLink)) {
    setObjectName("agentTaskDetail");
    // The content is resized to the viewport's width, so long text wraps. That is what lets the
    // horizontal bar stay off without cutting off wrapped lines.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

// The one way in for new values. All three are stored before rebuild runs, because rebuild and the
// builders under it read the members and not these arguments.
void AgentTaskDetailView::setTask(const AgentCardDisplay& card, const AgentTaskDetailDisplay& detail, Instant asOf,
                               const ZonedCalendar& calendar) {
    // The time counts as a change because the blocked caption is told relative to it. A later
    // `asOf` with the same card and detail therefore builds the content anew.
    if (card_ && *card_ == card && detail_ == detail && asOf_ == asOf && content_ != nullptr) return;
    card_ = card;
    detail_ = detail;
    asOf_ = asOf;
    rebuild(calendar);
}

// The Open buttons and the linked-task buttons all end here, so how another task is opened is
// decided in one place.
void AgentTaskDetailView::open(const WorkItemID& id) { selection_.openTaskExpanded(id); }

// Builds the new tree completely before touching the shown one. It needs `card_` to hold a value,
// since it is dereferenced without a test; setTask sees to that.
void AgentTaskDetailView::rebuild(const ZonedCalendar& calendar) {
    auto* content = new QWidget(this);
    content->setObjectName("agentTaskDetailContent");
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(16);
    const AgentCardDisplay& card = *card_;

    auto* header = new QWidget(content);
    header->setObjectName("detailHeader");
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(8);
    // A page-long title shows its start as the heading and its whole under it.
    headerColumn->addWidget(paragraph(card.title, 20, QFont::DemiBold, Theme::ink(), header, "detailTitle",
                                      titleCharacters));
    headerColumn->addWidget(chatLine(card.chatLine, ChatLineStyle::detail, header));
    if (detail_.summary) {
        headerColumn->addWidget(paragraph(*detail_.summary, 14, QFont::Normal, Theme::ink(), header, "detailSummary"));
    }
    if (detail_.reopenLine) {
        auto* line = label(detail_.reopenLine->text, 13, QFont::Normal, Theme::inkSoft(), header, true);
        line->setObjectName("reopenLine");
        headerColumn->addWidget(line);
        if (detail_.reopenLine->note) {
            headerColumn->addWidget(
                paragraph(*detail_.reopenLine->note, 13, QFont::Normal, Theme::ink(), header, "reopenLineNote"));
        }
    }
    column->addWidget(header);

    // Gathers the control names of the reopen and stop rows made in this pass. A new row that
    // keeps its state in `states_` has to add its name here too, or keepOnly is called without it.
    std::unordered_set<std::string> controls;
    // The slot holds a reopen row, a plain note or nothing. Only the reopen row has a control to
    // register. A further alternative in the variant has to get its own handler here for the visit
    // to compile.
    std::visit(Overloaded{[&](const AgentStateSlotDisplay::Reopen& reopen) {
                              auto* row = new AgentReopenRow(card.state.state, reopen.note, reopen.reopen, card.id,
                                                             states_, content);
                              controls.insert(row->control());
                              column->addWidget(row);
                          },
                          [&](const AgentStateSlotDisplay::Note& note) {
                              column->addWidget(AgentControlRows::stateNote(card.state.state, note.text, content));
                          },
                          [](const AgentStateSlotDisplay::Empty&) {}},
               detail_.stateSlot.value);
    // Does not depend on the slot above, so a task can show both rows and `controls` can then hold
    // two names.
    if (detail_.stop) {
        auto* row = new AgentStopRow(*detail_.stop, card.id, states_, content);
        controls.insert(row->control());
        column->addWidget(row);
    }
    if (detail_.waitingOn) {
        auto* panel = new RoundedPanel({Theme::inset(), Qt::transparent, 20}, content);
        panel->setObjectName("waitingOnRow");
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(12, 10, 12, 10);
        // The link row comes back without a parent; adding it to the panel's layout is what gives
        // it an owner.
        inner->addWidget(linkRow(*detail_.waitingOn, std::string(AgentBoardLook::waitingOnCaption), false));
        column->addWidget(panel);
    }

    // The attachments stand before the assumptions or the agent messages, whichever
    // comes first, else after the last section.
    std::optional<std::size_t> attachmentsAt;
    // Stops at the first match so that a later one can't move the place. With Result, Assumptions
    // and AgentMessages the index is 1, and the attachments land between Result and Assumptions.
    // With Result and Outputs nothing matches and the index stays empty.
    for (std::size_t i = 0; i < detail_.sections.size(); ++i) {
        const auto& value = detail_.sections[i].value;
        if (std::holds_alternative<AgentDetailSection::Assumptions>(value) ||
            std::holds_alternative<AgentDetailSection::AgentMessages>(value)) {
            attachmentsAt = i;
            break;
        }
    }
    for (std::size_t i = 0; i < detail_.sections.size(); ++i) {
        // An empty optional equals no index, so this comparison is enough and needs no separate
        // test for a value.
        if (attachmentsAt == i) {
            // The section is null when there is nothing to list, and a null widget must not go
            // into the layout.
            if (QWidget* attachments = attachmentsSection()) column->addWidget(attachments);
        }
        column->addWidget(section(detail_.sections[i], calendar));
    }
    // Reached when neither kind of section was found, which includes a task with no sections at
    // all.
    if (!attachmentsAt) {
        if (QWidget* attachments = attachmentsSection()) column->addWidget(attachments);
    }

    auto* footer = new QWidget(content);
    footer->setObjectName("detailFooter");
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(12);
    footerColumn->addWidget(divider(footer));
    auto* footerText = label(detail_.footer.text, 12, QFont::Normal, Theme::inkSoft(), footer, true);
    footerText->setObjectName("footerText");
    PlainToolTip::set(footerText, shown(detail_.footer.tooltip));
    footerColumn->addWidget(footerText);
    column->addWidget(footer);
    // Takes up the height left over in a tall view, so a short task's parts stay together at the
    // top instead of spreading out.
    column->addStretch(1);

    // Runs once both optional rows have had their chance to register. With neither row present the
    // set is empty.
    states_.keepOnly(controls);
    // Taken out first because setWidget deletes the widget it replaces at once. The rebuild may
    // have been set off by a click on a button inside the old content, and that button must
    // survive until its handler returns. deleteLater waits for the event loop. On the first build
    // there is no old content and this is null.
    QWidget* old = takeWidget();
    setWidget(content);
    // Taking the content turns its background filling on; the column draws no backing.
    content->setAutoFillBackground(false);
    content_ = content;
    if (old != nullptr) old->deleteLater();
}

// Returns a row without a parent for the caller to place. A visible link gets its title, status
// and an Open button; a hidden one gets only its display title and no button, so it can't be
// opened from here. The caption is an optional first line, and `showsMark` adds a circle in front.
QWidget* AgentTaskDetailView::linkRow(const AgentTaskLinkDisplay& link, std::optional<std::string> caption,
                                      bool showsMark) {
    if (const auto* visible = std::get_if<AgentTaskLinkDisplay::Visible>(&link.value)) {
        std::vector<QWidget*> lines;
        if (caption) lines.push_back(label(*caption, 12, QFont::Normal, Theme::inkSoft(), nullptr));
        lines.push_back(label(visible->title, 14, QFont::Medium, Theme::ink(), nullptr, true));
        auto* meta = new QWidget();
        auto* metaRow = new QHBoxLayout(meta);
        metaRow->setContentsMargins(0, 0, 0, 0);
        metaRow->setSpacing(6);
        // The badge appears only for a link whose task sits on the tasks board; for other boards
        // the status stands alone on this line.
        if (visible->board == TaskSurfaceKind::tasks) {
            auto* badge = label("You", 12, QFont::Normal, Theme::ink(), meta);
            badge->setObjectName("youBadge");
            badge->setContentsMargins(6, 0, 6, 0);
            badge->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 6px;")
                                     .arg(Theme::color(DovedeColor::ink, 0.1).name(QColor::HexArgb)));
            metaRow->addWidget(badge);
        }
        metaRow->addWidget(label(visible->status, 12, QFont::Normal, Theme::inkSoft(), meta));
        // Keeps the badge and the status together at the start of the line instead of sharing out
        // the width between them.
        metaRow->addStretch(1);
        lines.push_back(meta);
        std::vector<QWidget*> leading;
        if (showsMark) {
            leading.push_back(visible->isDone ? symbol("checkmark.circle.fill", 15, Theme::color(DovedeColor::positive), nullptr)
                                              : symbol("circle", 15, Theme::inkSoft(), nullptr));
        }
        auto* button = openButton(visible->title, nullptr);
        // Copied because the click comes later, when `visible` may point into a detail that
        // setTask has since replaced.
        const WorkItemID id = visible->id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { open(id); });
        return rowOf(leading, textBlock(lines, visible->spoken, nullptr), button, nullptr, "taskLinkRow");
    }
    // std::get throws for anything but Hidden, so a third kind of link would need its own branch
    // above this line.
    const auto& hidden = std::get<AgentTaskLinkDisplay::Hidden>(link.value);
    std::vector<QWidget*> lines;
    if (caption) lines.push_back(label(*caption, 12, QFont::Normal, Theme::inkSoft(), nullptr));
    lines.push_back(label(hidden.displayTitle, 14, QFont::Normal, Theme::inkSoft(), nullptr, true));
    std::vector<QWidget*> leading;
    // The open circle is fixed here, as a hidden link is not asked whether it is done.
    if (showsMark) leading.push_back(symbol("circle", 15, Theme::inkSoft(), nullptr));
    // The caption is spoken before the title: a caption "Waiting on" and a title "Another task"
    // read as "Waiting on, Another task".
    const std::string spoken = caption ? *caption + ", " + hidden.displayTitle : hidden.displayTitle;
    return rowOf(leading, textBlock(lines, spoken, nullptr), nullptr, nullptr, "hiddenLinkRow");
}

// Lists the task's attachments that no output row names, so that a file is not listed twice. With
// attachments a, b and c and an output that names b, the section shows a and c. Returns null when
// none are left, and callers have to test for it.
QWidget* AgentTaskDetailView::attachmentsSection() {
    std::unordered_set<std::string> named;
    for (const auto& entry : detail_.sections) {
        if (const auto* outputs = std::get_if<AgentDetailSection::Outputs>(&entry.value)) {
            for (const auto& row : outputs->rows) {
                if (const auto* attachment = std::get_if<AgentOutputLocator::Attachment>(&row.source.locator.value)) {
                    named.insert(attachment->id);
                }
            }
        }
    }
    // From here to the end of the method this list hides the text helper of the same name, so the
    // helper can't be called by its short name below.
    std::vector<TaskAttachment> shown;
    for (const auto& attachment : agents_.agentTaskAttachments(card_->id)) {
        if (!named.contains(attachment.id.rawValue)) shown.push_back(attachment);
    }
    if (shown.empty()) return nullptr;
    auto section = insetSection("Attachments", "attachmentsSection", nullptr);
    for (const auto& attachment : shown) {
        // Without a factory the row falls back to the bare file name.
        QWidget* row = attachmentRow_ ? attachmentRow_(attachment, nullptr)
                                      : label(attachment.filename, 14, QFont::Normal, Theme::ink(), nullptr);
        row->setParent(section.outer);
        section.box->addWidget(row);
    }
    return section.outer;
}

// One box without a heading, holding each request's prompt and what can be done about it.
QWidget* AgentTaskDetailView::requestsSection(const AgentDetailSection::Requests& requests) {
    const WorkItemID taskID = card_->id;
        auto s = insetSection("", "requestsSection", nullptr);
        for (std::size_t i = 0; i < requests.rows.size(); ++i) {
            const auto& request = requests.rows[i];
            // Dividers stand between requests and not above the first: three requests get two.
            if (i > 0) s.box->addWidget(divider(s.outer));
            s.box->addWidget(paragraph(request.prompt, 14, QFont::Normal, Theme::ink(), s.outer, "requestPrompt"));
            // A heads-up can be answered, so it gets a button; an unavailable one gives its reason
            // instead. An action of another kind would show its prompt alone.
            if (std::holds_alternative<AgentRequestDisplay::HeadsUp>(request.action)) {
                auto* respond = new QPushButton(qt(AgentBoardLook::respondTitle), s.outer);
                respond->setObjectName("respondButton");
            InspectorButtons::dressPlain(respond);
                // The lambda keeps its own copies of both ids, as the request it was built from
                // may be gone by the time of the click.
                const std::string requestID = request.id;
                connect(respond, &QAbstractButton::clicked, this,
                        [this, taskID, requestID] { agents_.openAgentAttention(taskID, requestID); });
                s.box->addWidget(respond, 0, Qt::AlignLeft);
            } else if (const auto* unavailable = std::get_if<AgentRequestDisplay::Unavailable>(&request.action)) {
                auto* reason = label(unavailable->reason, 12, QFont::Normal, Theme::inkSoft(), s.outer, true);
                reason->setObjectName("requestUnavailable");
                s.box->addWidget(reason);
            }
        }
        return s.outer;
}

// The only section that needs the calendar handed down from setTask: its caption is worded from
// `asOf_` and that calendar. The person and the reason are left out when absent.
QWidget* AgentTaskDetailView::blockedSection(const AgentDetailSection::Blocked& blocked, const ZonedCalendar& calendar) {
        auto s = insetSection("Blocked", "blockedSection", nullptr);
        const auto& b = blocked.blocked;
        auto* caption = label(AgentBoardLook::blockedCaptionLine(b, asOf_, calendar), 12, QFont::Normal,
                              Theme::inkSoft(), s.outer, true);
        caption->setObjectName("blockedCaption");
        s.box->addWidget(caption);
        if (b.waitingOnPerson) s.box->addWidget(label(*b.waitingOnPerson, 14, QFont::Medium, Theme::ink(), s.outer, true));
        if (b.reason) s.box->addWidget(paragraph(*b.reason, 14, QFont::Normal, Theme::ink(), s.outer, "blockedReason"));
        for (const auto& mention : b.mentions) {
            // Unlike in the other sections the first entry gets a divider too, because the caption
            // always stands above it.
            s.box->addWidget(divider(s.outer));
            if (const auto* task = std::get_if<AgentMentionDisplay::Task>(&mention.value)) {
                std::vector<QWidget*> lines;
                if (task->caption) lines.push_back(label(*task->caption, 12, QFont::Normal, Theme::inkSoft(), nullptr));
                lines.push_back(label(task->title, 14, QFont::Medium, Theme::ink(), nullptr, true));
                auto* button = openButton(task->title, nullptr);
                const WorkItemID id = task->id;
                connect(button, &QAbstractButton::clicked, this, [this, id] { open(id); });
                s.box->addWidget(rowOf({}, textBlock(lines, task->spoken, nullptr), button, s.outer, "mentionRow"));
            } else {
                // A mention that names no task is plain text with no button. std::get throws for a
                // third kind, which would need a branch of its own.
                const auto& text = std::get<AgentMentionDisplay::Text>(mention.value);
                auto* line = label(text.text, 14, QFont::Medium, Theme::ink(), s.outer, true);
                line->setObjectName("mentionText");
                s.box->addWidget(line);
            }
        }
        return s.outer;
}

// Each output is either a link to click or a title followed by an attachment row or a note. The
// kind comes last in both cases.
QWidget* AgentTaskDetailView::outputsSection(const AgentDetailSection::Outputs& outputs) {
    const WorkItemID taskID = card_->id;
        auto s = insetSection("Outputs", "outputsSection", nullptr);
        for (const auto& output : outputs.rows) {
            auto* row = new QWidget(s.outer);
            row->setObjectName("outputRow");
            auto* rowColumn = new QVBoxLayout(row);
            rowColumn->setContentsMargins(0, 0, 0, 0);
            rowColumn->setSpacing(2);
            if (const auto* web = std::get_if<AgentOutputDisplay::Web>(&output.target)) {
                auto* link = new QToolButton(row);
                link->setObjectName("outputLink");
                link->setText(shown(output.title));
                link->setIcon(QIcon(Symbols::tinted("arrow.up.right.square", 14, Theme::accent())));
                link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                // Text beside icon puts the icon first; reversing the direction moves the arrow
                // behind the title.
                link->setLayoutDirection(Qt::RightToLeft);
                link->setAutoRaise(true);
                link->setFont(Theme::font(14));
                link->setCursor(Qt::PointingHandCursor);
                link->setToolTip(qt(AgentBoardLook::externalOutputTooltip));
                const std::string url = web->url;
                // With no opener set, a click does nothing.
                connect(link, &QAbstractButton::clicked, this, [this, url] {
                    if (openLink_) openLink_(url);
                });
                rowColumn->addWidget(link, 0, Qt::AlignLeft);
            } else {
                const auto& unavailable = std::get<AgentOutputDisplay::Unavailable>(output.target);
                rowColumn->addWidget(label(output.title, 14, QFont::Normal, Theme::ink(), row, true));
                // Stays empty unless three things hold: the locator names an attachment, the store
                // lets this output open it, and its id is among the task's attachments. If one
                // fails, the note is shown in its place.
                std::optional<TaskAttachment> attachment;
                const auto* locator = std::get_if<AgentOutputLocator::Attachment>(&output.source.locator.value);
                // The null test has to come first, as the loop below reads `locator->id`.
                if (locator != nullptr && agents_.canOpenAgentOutputAttachment(output.source, taskID)) {
                    for (const auto& candidate : agents_.agentTaskAttachments(taskID)) {
                        if (candidate.id.rawValue == locator->id) {
                            attachment = candidate;
                            break;
                        }
                    }
                }
                if (attachment) {
                    QWidget* attachmentRow = attachmentRow_ ? attachmentRow_(*attachment, row)
                                                            : label(attachment->filename, 13, QFont::Normal, Theme::ink(), row);
                    // A name set by the factory is kept; only a row without one is given the
                    // default.
                    attachmentRow->setObjectName(attachmentRow->objectName().isEmpty() ? QStringLiteral("outputAttachment")
                                                                                       : attachmentRow->objectName());
                    rowColumn->addWidget(attachmentRow);
                } else {
                    auto* note = label(unavailable.note, 12, QFont::Normal, Theme::inkSoft(), row, true);
                    note->setObjectName("outputNote");
                    rowColumn->addWidget(note);
                }
            }
            rowColumn->addWidget(label(output.kindTitle, 12, QFont::Normal, Theme::inkSoft(), row));
            s.box->addWidget(row);
        }
        return s.outer;
}

// Each message shows its heading, its prompt, the answer if there is one, and a button to the
// linked task.
QWidget* AgentTaskDetailView::agentMessagesSection(const AgentDetailSection::AgentMessages& messages) {
        auto s = insetSection("Agent messages", "agentMessagesSection", nullptr);
        for (const auto& message : messages.rows) {
            auto* block = new QWidget(s.outer);
            block->setObjectName("agentMessage");
            auto* blockColumn = new QVBoxLayout(block);
            blockColumn->setContentsMargins(0, 0, 0, 0);
            blockColumn->setSpacing(6);
            blockColumn->addWidget(label(message.heading, 12, QFont::Normal, Theme::inkSoft(), block, true));
            blockColumn->addWidget(paragraph(message.prompt, 14, QFont::Normal, Theme::ink(), block, "messagePrompt"));
            if (message.answer) {
                blockColumn->addWidget(paragraph(*message.answer, 14, QFont::Normal, Theme::ink(), block, "messageAnswer"));
            }
            auto* openLinked = new QPushButton(qt(AgentBoardLook::openLinkedTaskTitle), block);
            openLinked->setObjectName("openLinkedTask");
            openLinked->setFont(Theme::font(12));
    InspectorButtons::dressPlain(openLinked);
            // The task to open comes from the message and not from the card, so each button leads
            // to its own message's task.
            const WorkItemID id = message.openTaskID;
            connect(openLinked, &QAbstractButton::clicked, this, [this, id] { open(id); });
            blockColumn->addWidget(openLinked, 0, Qt::AlignLeft);
            s.box->addWidget(block);
        }
        return s.outer;
}

// Picks the builder by the kind of section. Each branch returns a widget and never null, which is
// why rebuild adds the result untested. The branches spell out their return type because
// std::visit needs the same one from all of them, and the NoOutputs branch would otherwise return
// a label pointer.
QWidget* AgentTaskDetailView::section(const AgentDetailSection& entry, const ZonedCalendar& calendar) {
    return std::visit(
        Overloaded{
            [&](const AgentDetailSection::Tagged& tagged) -> QWidget* {
                auto s = insetSection("Tagged", "taggedSection", nullptr);
                for (std::size_t i = 0; i < tagged.rows.size(); ++i) {
                    const auto& tag = tagged.rows[i];
                    if (i > 0) s.box->addWidget(divider(s.outer));
                    // Only the sentence can be selected with the mouse; the title above it can't.
                    std::vector<QWidget*> lines{
                        label(tag.sourceTitle, 14, QFont::Medium, Theme::ink(), nullptr, true),
                        selectable(label(tag.sentence, 13, QFont::Normal, Theme::inkSoft(), nullptr, true))};
                    auto* button = openButton(tag.sourceTitle, nullptr);
                    const WorkItemID source = tag.sourceTaskID;
                    connect(button, &QAbstractButton::clicked, this, [this, source] { open(source); });
                    s.box->addWidget(rowOf({}, textBlock(lines, tag.spoken, nullptr), button, s.outer, "tagRow"));
                }
                return s.outer;
            },
            [&](const AgentDetailSection::Requests& requests) -> QWidget* { return requestsSection(requests); },
            [&](const AgentDetailSection::Blocked& blocked) -> QWidget* { return blockedSection(blocked, calendar); },
            [&](const AgentDetailSection::Result& result) -> QWidget* {
                auto s = insetSection("Result", "resultSection", nullptr);
                s.box->addWidget(paragraph(result.text, 14, QFont::Normal, Theme::ink(), s.outer, "resultText"));
                return s.outer;
            },
            [&](const AgentDetailSection::LatestProgress& progress) -> QWidget* {
                auto s = insetSection("Latest progress", "latestProgressSection", nullptr);
                if (progress.phase) s.box->addWidget(phaseCaption(*progress.phase, s.outer));
                s.box->addWidget(paragraph(progress.text, 14, QFont::Normal, Theme::ink(), s.outer, "progressText"));
                return s.outer;
            },
            [&](const AgentDetailSection::Phases& phases) -> QWidget* {
                auto s = insetSection("Phases", "phasesSection", nullptr);
                // Replaces the spacing of 10 that insetSection set, for this box alone.
                s.box->setSpacing(9);
                for (std::size_t i = 0; i < phases.rows.size(); ++i) {
                    if (i > 0) s.box->addWidget(divider(s.outer));
                    s.box->addWidget(checkpointRow(phases.rows[i], s.outer));
                }
                return s.outer;
            },
            [&](const AgentDetailSection::After& after) -> QWidget* {
                auto s = insetSection("After", "afterSection", nullptr);
                for (std::size_t i = 0; i < after.links.size(); ++i) {
                    if (i > 0) s.box->addWidget(divider(s.outer));
                    // A task this one comes after shows its mark, so a finished one can be told
                    // from an open one. The needed-by rows below leave the mark out.
                    QWidget* row = linkRow(after.links[i], std::nullopt, true);
                    row->setParent(s.outer);
                    s.box->addWidget(row);
                }
                return s.outer;
            },
            [&](const AgentDetailSection::NeededBy& neededBy) -> QWidget* {
                auto s = insetSection("Needed by", "neededBySection", nullptr);
                for (std::size_t i = 0; i < neededBy.links.size(); ++i) {
                    if (i > 0) s.box->addWidget(divider(s.outer));
                    QWidget* row = linkRow(neededBy.links[i], std::nullopt, false);
                    row->setParent(s.outer);
                    s.box->addWidget(row);
                }
                return s.outer;
            },
            [&](const AgentDetailSection::Outputs& outputs) -> QWidget* { return outputsSection(outputs); },
            [&](const AgentDetailSection::NoOutputs& none) -> QWidget* {
                // A bare line with no heading or box. It has no parent until rebuild adds it to
                // the column.
                auto* line = label(none.text, 13, QFont::Normal, Theme::inkSoft(), nullptr, true);
                line->setObjectName("noOutputs");
                return line;
            },
            [&](const AgentDetailSection::Assumptions& assumptions) -> QWidget* {
                auto s = insetSection("Assumptions", "assumptionsSection", nullptr);
                for (const auto& row : assumptions.rows) {
                    // Groups the title and its line at a spacing of 4, while the box keeps its
                    // wider gap between assumptions. That gap sets them apart here in place of
                    // dividers.
                    auto* block = new QWidget(s.outer);
                    auto* blockColumn = new QVBoxLayout(block);
                    blockColumn->setContentsMargins(0, 0, 0, 0);
                    blockColumn->setSpacing(4);
                    blockColumn->addWidget(label(row.title, 14, QFont::Normal, Theme::ink(), block, true));
                    blockColumn->addWidget(label(row.line, 12, QFont::Normal, Theme::inkSoft(), block, true));
                    s.box->addWidget(block);
                }
                return s.outer;
            },
            [&](const AgentDetailSection::AgentMessages& messages) -> QWidget* { return agentMessagesSection(messages); },
        },
        entry.value);
}

}  // namespace dovede::app
