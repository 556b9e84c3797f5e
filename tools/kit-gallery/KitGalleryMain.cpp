// Renders the UI kit's widgets, each on the canvas colour, into PNG files, so the kit can
// be looked at without a display: dovede-kit-gallery OUTPUT_FOLDER.

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

#include <functional>

#include "app/platform/NetworkReachability.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/screens/tasks/inspector/CollectiveResponsibilityControl.hpp"
#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/screens/tasks/inspector/WorkLaneMenu.hpp"
#include "core/projections/assumptions/AssumptionsEditorSectionPresentation.hpp"
#include "core/projections/signin/BossAvatarPresentation.hpp"
#include "core/projections/board/CollectiveResponsibilityControlPresentation.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "app/kit/BlockerKindMenu.hpp"
#include "app/kit/DoneClearConfettiOverlay.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/EditorSubsection.hpp"
#include "app/kit/EmptyStateView.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/SignalGlyphView.hpp"
#include "app/kit/TaskRelationshipsPanel.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/VisibleMenuLabel.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

using namespace dovede;
using namespace dovede::app;

namespace {

// A canvas-coloured page of a fixed width holding one widget, padded by the page gutter
// and a little more.
class Page : public QWidget {
public:
    // Takes a content widget made without a parent: adding it to the layout makes it the page's
    // child. The margins come out of the fixed width, so the default 420 leaves 372 for the
    // content and a width of 300 leaves 252.
    explicit Page(QWidget* content, int width = 420) {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Theme::canvas());
        setPalette(colours);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(content);
        setFixedWidth(width);
    }
};

// The label is made without a parent and gets one from the layout it is added to. Word wrap makes
// its height depend on its width, which is why pages are sized through `fitHeight` and not by
// their size hint alone.
QLabel* text(const QString& value, double points, QFont::Weight weight, const QColor& color) {
    auto* label = KitLabels::make(value, Theme::font(points, weight), color, nullptr);
    label->setWordWrap(true);
    return label;
}

// Fills a signal in one expression, so the samples can stand in a list. `detail` is the short text
// beside the icon's name, such as "3d"; a signal without one passes `std::nullopt`, not an empty
// string.
CardSignal signalOf(const char* icon, SignalTone tone, std::optional<std::string> detail, const char* label) {
    CardSignal signal;
    signal.icon = icon;
    signal.tone = tone;
    signal.detail = std::move(detail);
    signal.label = label;
    return signal;
}

// A task card as the board will show it: title, a meta line and its signals.
ShellCard* taskCard(const QString& title, const QString& meta, bool hover, std::vector<CardSignal> signals = {}) {
    // The padding is handed to the card itself, so the layout inside it adds no margins of its
    // own. `hover` is set by hand, since no pointer is over the card when it is grabbed.
    auto* card = new ShellCard(DovedeMetric::cardPadding);
    card->setHover(hover);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(text(title, 15, QFont::DemiBold, Theme::ink()));
    layout->addWidget(text(meta, 12.5, QFont::Normal, Theme::inkMeta()));
    // Without signals the row is left out altogether, as for the "Done" cards of the confetti
    // picture.
    if (!signals.empty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->setContentsMargins(-5, 0, 0, 0);
        for (auto& signal : signals) row->addWidget(new SignalGlyphView(signal));
        // The stretch takes the spare width, so the glyphs stay together at the left instead of
        // spreading over the card.
        row->addStretch(1);
        layout->addLayout(row);
    }
    return card;
}

// One signal in each of five tones, two with a detail and three without, so a picture shows both
// forms. Each call builds a new list, so a caller may change or move from its own.
std::vector<CardSignal> sampleSignals() {
    return {signalOf("exclamationmark.octagon", SignalTone::critical, "3d", "Waiting on Ana Lima for 3 days"),
            signalOf("calendar", SignalTone::neutral, std::nullopt, "Design review on Friday"),
            signalOf("questionmark.circle", SignalTone::warning, "1", "One assumption is challenged"),
            signalOf("lock.open", SignalTone::info, std::nullopt, "Finishing this unblocks 2 tasks"),
            signalOf("checkmark.circle", SignalTone::positive, std::nullopt, "Decided yesterday")};
}

// The page's height for its fixed width, so wrapped labels get exactly their lines.
void fitHeight(QWidget* page) {
    // A page without height-for-width gives -1 here and falls back to its size hint, as does one
    // whose layout answers 0. The width is passed on unchanged, because the height is right for
    // that width only.
    const int height = page->hasHeightForWidth() ? page->heightForWidth(page->width()) : -1;
    page->resize(page->width(), height > 0 ? height : page->sizeHint().height());
}

// Turns widgets into PNG files in one folder and remembers whether a write failed. `save` does the
// whole way from a widget to its file; a picture that needs its own steps before the grab (an open
// menu, an overlay, a sheet) is grabbed by the caller and goes straight to `write`.
class Gallery {
public:
    explicit Gallery(QString folder) : folder_(std::move(folder)) {}

    // Shows the widget, grabs it and hides it again, so the next page starts with no other one on
    // screen. The name is the file's name without its ending.
    void save(const QString& name, QWidget* widget) {
        widget->setAttribute(Qt::WA_DontShowOnScreen, false);
        widget->show();
        // Sized twice: the first fit gives the layout its width, and the events handled after it
        // may bring style and layout changes that alter the height, which the second fit takes up
        // before the grab.
        fitHeight(widget);
        QCoreApplication::processEvents();
        fitHeight(widget);
        // A caret in a still picture only distracts.
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        // Lets the repaint asked for by the lost focus and the last resize happen before the grab.
        QCoreApplication::processEvents();
        write(name, widget->grab());
        widget->hide();
    }

    // A failed write is reported on stderr and the gallery goes on, so one bad file does not cost
    // the others. Paths on stdout are only those really written, one a line: "inset" in folder
    // "out" prints "out/inset.png".
    void write(const QString& name, const QPixmap& pixmap) {
        const QString path = QDir(folder_).filePath(name + ".png");
        if (!pixmap.save(path)) {
            QTextStream(stderr) << "Could not write " << path << "\n";
            failed_ = true;
            return;
        }
        QTextStream(stdout) << path << "\n";
    }

    bool failed() const { return failed_; }

private:
    QString folder_;
    // Set by a failed write and never cleared, so a later success cannot hide it from the exit
    // code.
    bool failed_ = false;
};

// The menu of a blocker kind face, popped up and grabbed beside its face.
QPixmap faceWithOpenMenu(QWidget* page, VisibleMenuLabel* face, QMenu* menu) {
    // The page must be shown and laid out before anything is measured, as the face's place and
    // height are read from it below.
    page->show();
    fitHeight(page);
    QCoreApplication::processEvents();
    // Grabbed before the menu opens, so the face is pictured as it looks with its menu closed.
    const QPixmap pagePixmap = page->grab();
    // `popup` returns at once, where `exec` would wait for a choice nobody makes. The position on
    // screen does not matter, because the menu is grabbed by itself and painted into place
    // afterwards.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    const QPixmap menuPixmap = menu->grab();
    menu->hide();
    // The face's lower left corner, 6 further down, in the page's own coordinates, which are also
    // those of the combined picture, as the page is painted at its origin.
    const QPoint below = face->mapTo(page, QPoint(0, face->height() + 6));
    const qreal ratio = pagePixmap.devicePixelRatio();
    // Large enough for the page and for the menu with 24 to spare on its right and below,
    // whichever reaches further. With a page 320 wide and a menu 200 wide at x 24, the menu needs
    // 248, so the width stays 320; at a ratio of 2 that is 640 real pixels.
    QPixmap combined(QSize(std::max(page->width(), below.x() + menu->width() + 24),
                           std::max(page->height(), below.y() + menu->height() + 24)) *
                     ratio);
    // Set before painting, so the painter counts in the same logical units as `below` and both
    // grabs keep their sharpness on a scaled display.
    combined.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, and the part beside or below the page is covered by
    // neither grab.
    combined.fill(Theme::canvas());
    QPainter painter(&combined);
    painter.drawPixmap(0, 0, pagePixmap);
    painter.drawPixmap(below, menuPixmap);
    // Ends the painting before the pixmap is handed to the caller.
    painter.end();
    page->hide();
    return combined;
}

}  // namespace

// Draws the pictures one after the other, each block building its own widgets with fixed sample
// texts. Exits with 0 when each file was written, 1 when some write failed and 2 when the
// arguments are wrong.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Dovede");
    Symbols::installTheme();
    // Read from Qt and not from `argv`, after the application has taken out the options it knows:
    // with "-platform offscreen" before the folder there are still two entries, the program and
    // the folder.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: dovede-kit-gallery OUTPUT_FOLDER\n";
        return 2;
    }
    // Makes missing parent folders too and accepts a folder that is already there. The result is
    // not looked at: when the folder cannot be made, the writes into it fail and set the exit
    // code.
    QDir().mkpath(arguments[1]);
    Gallery gallery(arguments[1]);

    // This and the next picture differ only in the hover flag, so any difference between the two
    // files comes from the hover look.
    gallery.save("card-normal", new Page(taskCard("Ship the onboarding checklist", "In Progress · Ana Lima · updated 2h ago",
                                                  false, sampleSignals())));
    gallery.save("card-hover", new Page(taskCard("Ship the onboarding checklist", "In Progress · Ana Lima · updated 2h ago",
                                                 true, sampleSignals())));

    {
        auto* inset = new ShellInset;
        auto* layout = new QVBoxLayout(inset);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        layout->addWidget(text("Waiting on", 12.5, QFont::DemiBold, Theme::inkMeta()));
        layout->addWidget(text("Legal review of the vendor contract", 14.5, QFont::Normal, Theme::ink()));
        layout->addWidget(text("Since Monday · owned by Bo Chen", 12.5, QFont::Normal, Theme::inkSoft()));
        gallery.save("inset", new Page(inset));
    }

    {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        auto* title = new DovedeField(44);
        title->setText("Ship the onboarding checklist");
        layout->addWidget(new LabeledDovedeField("Title", title));
        auto* who = new DovedeField(44);
        // Left without text on purpose: the field above shows a typed value, this one its
        // placeholder.
        who->setPlaceholderText("Who is needed?");
        layout->addWidget(new LabeledDovedeField("Who", who));
        gallery.save("field", new Page(column));
    }

    {
        auto* editor = new ScrollableDovedeTextEditor("What does done look like?", 110);
        gallery.save("editor-placeholder", new Page(new LabeledDovedeField("Summary", editor)));
        // A second editor, because the first now belongs to the page already saved. The
        // placeholder is the same, so the pair shows that it gives way to text, here one long
        // enough to wrap.
        auto* filled = new ScrollableDovedeTextEditor("What does done look like?", 110);
        filled->setText("New accounts see a checklist of five steps on first launch. Each step links to the screen it "
                        "explains, and the list disappears once every step is ticked.");
        gallery.save("editor-text", new Page(new LabeledDovedeField("Summary", filled)));
    }

    {
        auto* subsection = new EditorSubsection("Blocker");
        // Shows the kind's face closed; the picture "blocker-kind-menu" shows one with its menu
        // open.
        subsection->contentLayout()->addWidget(new LabeledDovedeField("Kind", new BlockerKindMenu(BlockerKind::review)));
        auto* who = new DovedeField(44);
        who->setText("Bo Chen");
        subsection->contentLayout()->addWidget(new LabeledDovedeField("Who", who));
        gallery.save("subsection", new Page(subsection));
    }

    {
        auto* card = new ShellCard(DovedeMetric::cardPadding);
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(0, 0, 0, 0);
        // The heads-up list's own empty state: a detail the three lines hold whole.
        layout->addWidget(new EmptyStateView(
            "Nothing's waiting on you",
            "When someone raises an assumption that tags you, or a blocker that names you, it lands here so work "
            "can keep moving.",
            "tray"));
        gallery.save("empty-state", new Page(card));
    }

    {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(new VisibleMenuLabel("Decision Needed"));
        layout->addWidget(new VisibleMenuLabel("A choice whose title is far too long to fit in this face"));
        // At 300 the labels get 252 between the margins, which the first text fits and the second
        // is meant to overrun.
        auto* page = new Page(column, 300);
        gallery.save("menu-labels", page);
    }

    {
        auto* menu = new BlockerKindMenu(BlockerKind::meeting);
        auto* page = new Page(new LabeledDovedeField("Kind", menu), 320);
        // `faceWithOpenMenu` needs the page as well as the face, since it places the menu by
        // mapping the face into the page. Its result is already a pixmap, so it goes to `write`.
        gallery.write("blocker-kind-menu", faceWithOpenMenu(page, menu->face(), menu->menu()));
    }

    {
        auto* preview = new CreateTaskRelationshipsPreview;
        gallery.save("relationships-preview", new Page(preview));
        auto* panel = new TaskRelationshipsPanel;
        TaskRelationshipsPresentation presentation;
        // The third person's text stops after the separator: the case of somebody with a name and
        // nothing to follow it.
        presentation.people = {{PersonID("p1"), "Ana Lima \u00B7 Design"},
                               {PersonID("p2"), "Bo Chen \u00B7 Legal"},
                               {PersonID("p3"), "Carla Diaz \u00B7 "},
                               {PersonID("p4"), "Dev Patel \u00B7 Engineering"}};
        presentation.assumptions = {
            {AssumptionID("a1"), "Customers read the checklist before they invite their team", "Challenged"},
            {AssumptionID("a2"), "The vendor signs by the end of the month", "Operating"}};
        panel->setPresentation(presentation);
        gallery.save("relationships-filled", new Page(panel));
    }

    {
        auto* rest = new QWidget;
        auto* restRow = new QHBoxLayout(rest);
        restRow->setContentsMargins(0, 0, 0, 0);
        restRow->setSpacing(6);
        // The same signals as in the hover picture below, set side by side here and one under the
        // other there.
        for (auto& signal : sampleSignals()) restRow->addWidget(new SignalGlyphView(signal));
        restRow->addStretch(1);
        gallery.save("glyph-normal", new Page(rest));

        auto* hovered = new QWidget;
        auto* column = new QVBoxLayout(hovered);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        for (auto& signal : sampleSignals()) {
            auto* glyph = new SignalGlyphView(signal);
            glyph->setHovering(true);
            // Aligned left, so each glyph keeps its own width; without an alignment the column
            // would stretch it over the full 372.
            column->addWidget(glyph, 0, Qt::AlignLeft);
        }
        gallery.save("glyph-hover", new Page(hovered));
    }

    {
        VirtualScheduler scheduler;
        auto* board = new QWidget;
        auto* layout = new QVBoxLayout(board);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(text("Done", 13, QFont::Bold, Theme::inkSoft()));
        std::vector<ShellCard*> cards;
        for (const char* title : {"Write the release notes", "Fix the sign-in redirect", "Archive the Q3 board"}) {
            cards.push_back(taskCard(title, "Done · today", false));
            layout->addWidget(cards.back());
        }
        auto* page = new Page(board);
        // The steps of `save` up to the grab, done by hand: the cards have no final places until
        // the page is laid out, and the bursts are placed by them.
        page->show();
        fitHeight(page);
        QCoreApplication::processEvents();
        auto* overlay = new DoneClearConfettiOverlay(scheduler, page);
        // Covers the page exactly, so a point in the page's coordinates is the same point in the
        // overlay's. The overlay is in no layout and does not follow a later resize, so the page's
        // size must be settled by now.
        overlay->setGeometry(page->rect());
        std::vector<DoneClearParticleBurst> bursts;
        int index = 0;
        // Only the first two of the three cards get a burst; the third stays plain beside them.
        for (ShellCard* card : {cards[0], cards[1]}) {
            // The middle of the card's own rectangle, rounded to whole pixels and moved from the
            // card's coordinates to the page's.
            const QPoint centre = card->mapTo(page, card->cardRect().center().toPoint());
            // The ids are written out instead of newly made, so each run hands the overlay the
            // same two bursts.
            UUID id = UUID::parse(index == 0 ? "6F9619FF-8B86-D011-B42D-00C04FC964FF" : "1B4E28BA-2FA1-11D2-883F-0016D3CCA427")
                          .value();
            bursts.push_back(DoneClearParticleBurst{id, BoardPoint{double(centre.x()), double(centre.y())}, 18});
            ++index;
        }
        overlay->setBursts(bursts);
        // Holds the effect at one chosen point, so the picture does not hang on how long the steps
        // before the grab take.
        overlay->freezeAt(0.42);
        overlay->raise();
        // A child made after its parent was shown stays hidden until it is shown itself, and a
        // grab of the page leaves hidden children out.
        overlay->show();
        QCoreApplication::processEvents();
        gallery.write("confetti", page->grab());
    }

    {
        // The task inspector's parts, with the values a task of a shared project shows.
        NetworkReachability offline;
        // Set before the object is handed on, so the widgets given its address below start from
        // this state. It is declared ahead of them in the block because they are given a pointer
        // to it.
        offline.receive(NetworkPathStatus::unsatisfied);
        const std::vector<std::string> members{"Ana Lima", "Bo Chen", "Carla Diaz"};

        auto* banner = new SharedEditHandBackBanner;
        const std::string message = "Someone else changed this task while you were typing, so your change was not saved.";
        // Two notices at the extremes: the first hands back a title and two more texts and knows
        // the task's title, the second carries nothing but its message.
        banner->setNotices(
            {SharedEditHandBackPresentation::notice(
                 SharedEditHandBack{1, WorkItemID("w1"), "Ship the onboarding checklist v2",
                                    "Five steps, each linking to its screen.", "Legal sign-off on the copy", message},
                 std::string("Ship the onboarding checklist")),
             SharedEditHandBackPresentation::notice(
                 SharedEditHandBack{2, WorkItemID("w2"), std::nullopt, std::nullopt, std::nullopt, message},
                 std::nullopt)});
        gallery.save("inspector-hand-back-banner", new Page(banner));

        auto* blocker = new BlockerEditorSection(nullptr, &offline);
        blocker->setMemberNames(members);
        blocker->setValues(BlockerKind::decision, "Bo Chen", "Which vendor signs the contract");
        blocker->setWhoNotifying(true);
        gallery.save("inspector-blocker-section", new Page(blocker));

        // The same section in the middle of typing: "c" is no member's whole name, though it
        // begins "Carla Diaz" and occurs in "Bo Chen" when case is ignored. It is built without
        // the reachability object the section above gets.
        auto* typing = new BlockerEditorSection;
        typing->setMemberNames(members);
        typing->setValues(BlockerKind::review, "c", QString());
        gallery.save("inspector-blocker-typing", new Page(typing));

        auto* assumptions = new AssumptionsEditorSection;
        assumptions->setMemberNames(members);
        // Takes the initials, subtitle and icon from the presentation functions instead of writing
        // them out, so the pictured rows follow any change made there.
        const auto rowOf = [](const char* id, const char* title, const char* boss, AssumptionState state) {
            return ExistingAssumptionRowContent{AssumptionID(id),
                                                title,
                                                boss,
                                                BossAvatarPresentation::initials(boss),
                                                AssumptionsEditorSectionPresentation::subtitle(boss, state),
                                                AssumptionsEditorSectionPresentation::stateIcon(state)};
        };
        // Each row has another state, and the names vary too: one as the member list writes it,
        // one empty, and one in small letters ("bo chen").
        assumptions->setExistingRows(
            {rowOf("a1", "Customers read the checklist before they invite their team", "Ana Lima",
                   AssumptionState::challenged(ChallengeType::soft)),
             rowOf("a2", "The vendor signs by the end of the month", "",
                   AssumptionState::resolved(AssumptionResolutionOutcome::kept)),
             rowOf("a3", "Support can answer questions in the first week", "bo chen", AssumptionState::operating())});
        // Kept in a variable because its id is needed again: the draft marked as notifying must be
        // one of those in the list. The second draft is blank, as a newly added one is.
        const auto draft = DraftAssumption::make("Marketing keeps the launch date", "Carla Diaz");
        assumptions->setDrafts({draft, DraftAssumption::make("", "")});
        assumptions->setNotifyingDraftID(draft.id);
        gallery.save("inspector-assumptions-section", new Page(assumptions));

        auto* files = new AttachmentsSection;
        // Two files of different preview kinds and sizes. Both are used again for the sheet at the
        // end of this block.
        TaskAttachment pdf;
        pdf.id = AttachmentID("f1");
        pdf.filename = "Vendor contract.pdf";
        pdf.previewKind = AttachmentPreviewKind::pdf;
        pdf.byteSize = 248'310;
        TaskAttachment image;
        image.id = AttachmentID("f2");
        image.filename = "checklist-mockup.png";
        image.previewKind = AttachmentPreviewKind::image;
        image.byteSize = 1'482'113;
        files->setAttachments({pdf, image});
        gallery.save("inspector-attachments-section", new Page(files));

        auto* controls = new QWidget;
        auto* controlsColumn = new QVBoxLayout(controls);
        controlsColumn->setContentsMargins(0, 0, 0, 0);
        controlsColumn->setSpacing(12);
        CollectiveTaskCardPresentation available;
        available.label = "Available";
        available.action = CollectiveTaskCardAction::take;
        CollectiveTaskCardPresentation mine;
        mine.label = "Yours";
        mine.action = CollectiveTaskCardAction::release;
        // One control for each action, taking a task and releasing it, in one picture.
        for (const auto& card : {available, mine}) {
            auto* control = new CollectiveResponsibilityControl;
            control->setContent(CollectiveResponsibilityControlPresentation::content(true, card, true, false));
            controlsColumn->addWidget(control);
        }
        auto* lane = new WorkLaneMenu(WorkLane::inProgress, {WorkLane::backlog, WorkLane::inProgress});
        controlsColumn->addWidget(new LabeledDovedeField("Column", lane));
        gallery.save("inspector-controls", new Page(controls));

        // The column as the composer, and the sheet over a saved task.
        auto* column = new TaskInspectorColumn(nullptr, &offline);
        column->setHeader("Create task", "Fill this in and add it directly to the board.", "Expand task editor");
        // The form is asked for only after the content has been told to show it, here with true
        // for a new task and below, in the sheet, with false for a saved one.
        column->content()->showForm(true);
        TaskForm* composer = column->content()->form();
        composer->setTitle("Draft the launch email");
        composer->setCreateLane(WorkLane::backlog, {WorkLane::backlog, WorkLane::inProgress});
        composer->setShowsAttachments(true);
        composer->attachments()->setDraftAttachments({DraftTaskAttachment::make("/home/ana/Launch plan.pdf")});
        composer->assumptions()->setDrafts({DraftAssumption::make("", "")});
        composer->setFooterNote("New tasks append events and appear on the board.");
        composer->setCreateEnabled(true);
        // Fixes the height that the page around it is measured from: 1060 and two margins of 24
        // make a page 1108 high. Of its 440 width the column gets 392.
        column->setFixedHeight(1060);
        gallery.save("inspector-column-create", new Page(column, 440));

        auto* empty = new TaskInspectorColumn(nullptr, &offline);
        empty->setHeader("Selected task", "Keep the task, linked people, and operating assumptions visible.",
                         "Expand selected task");
        empty->content()->showEmptyState("No task selected",
                                         "Pick a task on the board to see its people and assumptions.", "tray",
                                         "New task");
        // Much lower than the composer's column, as there is no form to hold; the page comes to
        // 408.
        empty->setFixedHeight(360);
        gallery.save("inspector-column-empty", new Page(empty, 440));

        // A window of its own, so it is put in no page and lives on the stack. Being declared
        // after `offline`, it is destroyed before the object it points to.
        ExpandedTaskEditorSheet sheet(nullptr, &offline);
        sheet.setTitle("Selected task");
        sheet.content()->showForm(false);
        TaskForm* editor = sheet.content()->form();
        editor->setTitle("Ship the onboarding checklist");
        editor->setSummary("New accounts see a checklist of five steps on first launch.");
        editor->setShowsAttachments(true);
        editor->attachments()->setAttachments({pdf, image});
        editor->assumptions()->setMemberNames(members);
        // Uses `rowOf` again with the first row of the section above, so the same assumption can
        // be compared in both places.
        editor->assumptions()->setExistingRows(
            {rowOf("a1", "Customers read the checklist before they invite their team", "Ana Lima",
                   AssumptionState::challenged(ChallengeType::soft))});
        editor->assumptions()->setDrafts({DraftAssumption::make("", "")});
        editor->blocker()->setMemberNames(members);
        editor->blocker()->setValues(BlockerKind::review, "Bo Chen", QString());
        editor->setFooterNote("Not shared yet \u2014 sends when you pause or click away.");
        sheet.show();
        // The scroll area follows its body's layout requests, which arrive one turn later.
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        // Grabbed here and not through `save`, whose `fitHeight` would change the sheet's own
        // size.
        gallery.write("inspector-expanded-sheet", sheet.grab());
        sheet.hide();
    }

    // Looked at only after the last picture, so the code tells of a failure anywhere in the run.
    return gallery.failed() ? 1 : 0;
}
