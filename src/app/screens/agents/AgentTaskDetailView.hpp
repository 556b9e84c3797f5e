#pragma once

#include <QScrollArea>

#include <functional>
#include <optional>

#include "core/models/agents/AgentCardDisplay.hpp"
#include "core/models/agents/AgentTaskDetailDisplay.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/support/time/Instant.hpp"

class QVBoxLayout;

namespace dovede {
class AgentsStore;
class SelectionStore;
class ZonedCalendar;
}  // namespace dovede

namespace dovede::app {

class AgentControlStates;

// Everything the board knows about one agent task, top to bottom: title, chat line,
// summary, reopen line, the stop or reopen control, the task it waits on, the sections
// the presentation chose, the task's attachments and the footer. Links, mentions, tags
// and "Open linked task" open their task through the selection store; a request opens its
// heads-up row; a web output opens its checked address outside the application. Built
// again only when what it shows changed; the controls keep their state in `states`.
class AgentTaskDetailView : public QScrollArea {
    Q_OBJECT

public:
    // Builds the row of one of the task's files (open-only); none shows the file's name.
    using AttachmentRowFactory = std::function<QWidget*(const TaskAttachment&, QWidget*)>;
    // Opens a vetted web address outside the application.
    using LinkOpener = std::function<void(const std::string&)>;

    AgentTaskDetailView(AgentsStore& agents, SelectionStore& selection, AgentControlStates& states,
                        AttachmentRowFactory attachmentRow, LinkOpener openLink, QWidget* parent = nullptr);

    void setTask(const AgentCardDisplay& card, const AgentTaskDetailDisplay& detail, Instant asOf,
              const ZonedCalendar& calendar);
    const std::optional<AgentCardDisplay>& card() const { return card_; }
    QWidget* content() const { return content_; }

private:
    void rebuild(const ZonedCalendar& calendar);
    QWidget* section(const AgentDetailSection& section, const ZonedCalendar& calendar);
    // The longer sections, each built on its own.
    QWidget* requestsSection(const AgentDetailSection::Requests& requests);
    QWidget* blockedSection(const AgentDetailSection::Blocked& blocked, const ZonedCalendar& calendar);
    QWidget* outputsSection(const AgentDetailSection::Outputs& outputs);
    QWidget* agentMessagesSection(const AgentDetailSection::AgentMessages& messages);
    QWidget* attachmentsSection();
    QWidget* linkRow(const AgentTaskLinkDisplay& link, std::optional<std::string> caption, bool showsMark);
    void open(const WorkItemID& id);

    AgentsStore& agents_;
    SelectionStore& selection_;
    AgentControlStates& states_;
    AttachmentRowFactory attachmentRow_;
    LinkOpener openLink_;
    std::optional<AgentCardDisplay> card_;
    AgentTaskDetailDisplay detail_;
    Instant asOf_;
    QWidget* content_ = nullptr;
};

}  // namespace dovede::app
