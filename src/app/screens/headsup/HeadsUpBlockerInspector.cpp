/*
 * Shows one blocker with its request, the actions that answer it, and a preview of the blocked
 * task. All widgets sit in a single content widget, which build throws away and makes anew, from
 * the current snapshot, on construction and on each refresh. The item's id and the blocker are
 * copies kept for the pane's life; names, the unblocking task and the reminder state are looked up
 * again each time. Button handlers go through takesPress and then call the stores.
 */
#include "app/screens/headsup/HeadsUpBlockerInspector.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/kit/CoachTargetRegistry.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/headsup/HeadsUpActionButton.hpp"
#include "app/screens/headsup/HeadsUpPrivateTaskCard.hpp"
#include "app/screens/headsup/HeadsUpStoreCall.hpp"
#include "app/screens/headsup/InspectorPrimitives.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/Theme.hpp"
#include "core/models/board/CollectiveBoardContext.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/projections/board/WorkSurfacePolicy.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/projections/access/WorkspaceAccessPolicy.hpp"

namespace dovede::app {

HeadsUpBlockerInspector::HeadsUpBlockerInspector(const HeadsUpStores& stores, WorkItemID itemID, Blocker blocker,
                                                 QWidget* parent)
    : HeadsUpInspectorPane(parent), stores_(stores), itemID_(std::move(itemID)), blocker_(std::move(blocker)) {
    setObjectName("headsUpBlockerInspector");
    // The layout must be in place before build, which adds the content to it through layout().
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

void HeadsUpBlockerInspector::refresh() { build(); }

// Nothing outside content_ survives a rebuild except the pane and its layout. Pointers such as
// clear_ and reminder_ are therefore set again here, and a caller must not keep one across a
// refresh.
void HeadsUpBlockerInspector::build() {
    // Null on the first build, so content_ has to start out null.
    if (content_ != nullptr) {
        // Deletion waits for the event loop, because a refresh can be set off by a press on one of
        // these very buttons, and deleting it at once would destroy the sender inside its own
        // signal. Hiding comes first so that the old content takes no room beside the new one in
        // the meantime.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    layout()->addWidget(content_);
    const auto& snapshot = stores_.access.context().snapshot;
    std::optional<std::string> ownerName;
    const auto owners = stores_.access.blockerOwnerNames();
    // With no entry for this item the name stays empty, and the texts below are made without an
    // owner's name.
    if (const auto found = owners.find(itemID_); found != owners.end()) ownerName = found->second;

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The heading shows the start of a long reason; the whole of it follows in a view of
    // its own, laid out in pieces.
    const auto toldApart = stores_.access.toldApartPersonNames();
    // Kept in a variable because two views use it: the shortened heading and the whole text after
    // it.
    const SharedText headingText =
        HeadsUpProjectionFactory::blockerHeading(itemID_, blocker_, snapshot, ownerName, toldApart);
    auto* request = InspectorPrimitives::heading(
        shownLabelText(headingText.view(), InspectorPrimitives::headingCharacters),
        shownLabelText(HeadsUpProjectionFactory::blockerRequestContext(itemID_, blocker_, snapshot, ownerName)),
        "headsUpBlockerRequest", content_);
    CoachTargetRegistry::mark(request, IntroductionCoachTarget::requestContext(itemID_));
    column->addWidget(request);
    // The limit must be the one the heading was cut at. With a different one, a shortened heading
    // could lack its whole text, or a complete one be repeated.
    InspectorPrimitives::addWholeTextWhenElided(column, headingText, "Whole request", "headsUpBlockerWholeText",
                                                content_, InspectorPrimitives::headingCharacters);
    column->addWidget(InspectorPrimitives::divider(content_));

    // The section brings its own divider, so when no task is found the two dividers around it
    // don't end up side by side.
    if (const auto unblocking = HeadsUpInspectorPresentation::unblockingTask(itemID_, snapshot)) {
        auto* block = new QVBoxLayout();
        block->setSpacing(6);
        block->addWidget(InspectorPrimitives::sectionLabel("Unblock task", content_));
        auto* line = InspectorPrimitives::paragraph(
            shownLabelText(HeadsUpInspectorPresentation::unblockingTaskLine(*unblocking)), 13, Theme::inkSoft(),
            content_);
        line->setObjectName("headsUpUnblockingTask");
        block->addWidget(line);
        column->addLayout(block);
        column->addWidget(InspectorPrimitives::divider(content_));
    }

    // The response actions sit in a box of their own; the tour points at the one it names,
    // "Create a task to unblock".
    auto* actions = new QWidget(content_);
    actions->setObjectName("headsUpBlockerActions");
    auto* buttons = new QVBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    // Created under content_, but adding it to the box's layout makes the box its parent; the same
    // goes for the buttons that follow.
    clear_ = new HeadsUpActionButton(
        shownLabelText(HeadsUpInspectorPresentation::clearedLabel(
            HeadsUpProjectionFactory::blockerSubject(itemID_, blocker_, snapshot, ownerName))),
        HeadsUpActionButton::Look::prominent, Theme::color(DovedeColor::positive), content_);
    clear_->setObjectName("headsUpClearBlocker");
    CoachTargetRegistry::mark(clear_, IntroductionCoachTarget::clearBlockerControl(itemID_));
    buttons->addWidget(clear_);
    auto* create = new HeadsUpActionButton("Create a task to unblock", HeadsUpActionButton::Look::bordered,
                                           Theme::accent(), content_);
    create->setObjectName("headsUpCreateUnblockingTask");
    buttons->addWidget(create);
    // Only a blocker that waits for a meeting offers this way out; for other kinds the box holds
    // two buttons.
    if (blocker_.kind == BlockerKind::meeting) {
        auto* meetings =
            new HeadsUpActionButton("Go to Meetings", HeadsUpActionButton::Look::bordered, Theme::accent(), content_);
        meetings->setObjectName("headsUpGoToMeetings");
        buttons->addWidget(meetings);
        connect(meetings, &QPushButton::clicked, this,
                [this] {
                    if (takesPress()) stores_.selection.setSelectedNavigation(NavigationSection::meetings);
                });
    }
    column->addWidget(actions);
    // Marked anew on each build, as the widget marked before goes away with the old content.
    CoachTargetRegistry::mark(create, IntroductionCoachTarget::requestActions(itemID_));
    // These connections end with their button, so rebuilding doesn't pile up handlers and one
    // press makes one call.
    connect(clear_, &QPushButton::clicked, this, [this] {
        if (!takesPress()) return;
        HeadsUpStoreCall::accepted(stores_.lastError, [this] { stores_.editing.clearBlocker(itemID_); });
    });
    connect(create, &QPushButton::clicked, this, [this] {
        if (takesPress()) stores_.selection.openTaskCreatorToUnblock(itemID_, WorkLane::backlog);
    });

    column->addWidget(InspectorPrimitives::divider(content_));
    auto* cardSection = new QVBoxLayout();
    cardSection->setSpacing(10);
    // Cleared before the test below, since the earlier button belongs to the discarded content. It
    // stays null when the item can't be tracked, so users of reminder_ must allow for that.
    reminder_ = nullptr;
    // Read once and used twice, so the explanation above the preview and the button under it
    // appear together or not at all.
    const bool trackable = stores_.access.canTrackContextWorkItem(itemID_);
    if (trackable) {
        cardSection->addWidget(InspectorPrimitives::sectionLabel("Add Reminder to Tasks", content_));
        cardSection->addWidget(InspectorPrimitives::paragraph(
            "This is the task that will be added to the Blocked section of In Progress as a read-only reminder.", 12.5,
            Theme::inkSoft(), content_));
    }
    cardSection->addWidget(KitLabels::make("Task Card Preview", Theme::font(12.5), Theme::inkMeta(), content_));
    if (const auto found = snapshot.workItems.find(itemID_); found != snapshot.workItems.end()) {
        // The preview names the blocker's holder as the board does, apart from another of her name.
        CollectiveBoardContext naming;
        naming.toldApartNames = toldApart;
        // The naming context is passed by address and only when there are names to tell apart;
        // otherwise the projection gets null. It is a local, so it serves for this call alone.
        auto* preview = new TaskCardView(
            ProjectionFactory::cardProjection(found->second, snapshot, stores_.now(),
                                              naming.toldApartNames.empty() ? nullptr : &naming),
            content_);
        preview->setObjectName("headsUpTaskCardPreview");
        // On a collective board the preview carries the holder's chip the board shows.
        preview->setCollective(
            stores_.board.taskCardPresentation(itemID_), std::nullopt,
            WorkSurfacePolicy::collectiveCardActionEnabled(WorkspaceAccessPolicy::activeAuthUserID(stores_.access.context()), stores_.sync.isWorking()));
        // Shown for recognition only: no click, hover or drag reaches it.
        preview->setAttribute(Qt::WA_TransparentForMouseEvents);
        preview->setCanDrag(false);
        // The mouse attribute doesn't stop the keyboard, so Tab has to be kept out separately.
        preview->setFocusPolicy(Qt::NoFocus);
        preview->setAccessibleName("Task card preview. " + shownLabelText(found->second.title));
        cardSection->addWidget(preview);
    } else {
        cardSection->addWidget(new HeadsUpPrivateTaskCard(blocker_, content_));
    }
    if (trackable) {
        const bool tracked = stores_.access.isContextWorkItemTracked(itemID_);
        reminder_ = new HeadsUpActionButton(
            QString::fromStdString(HeadsUpInspectorPresentation::reminderTitle(tracked)),
            HeadsUpActionButton::Look::bordered, Theme::inkSoft(), content_);
        reminder_->setObjectName("headsUpReminderButton");
        cardSection->addWidget(reminder_);
        connect(reminder_, &QPushButton::clicked, this, [this] {
            if (!takesPress()) return;
            // The state is read again at the press and reversed, not taken from the value the
            // title was built with: an item untracked at that moment is sent true, a tracked one
            // false.
            stores_.projects.setContextWorkItem(itemID_, !stores_.access.isContextWorkItemTracked(itemID_));
        });
    }
    // Until this call the section's layout has no owner; adding it last hands it to the column and
    // puts it at the bottom.
    column->addLayout(cardSection);
}

}  // namespace dovede::app
