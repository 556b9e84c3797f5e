// The Vizaduze section on each tab, its governed layout, and the Meetings section.

#include "ScreenPictures.hpp"

#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/vizaduze/MeetingsView.hpp"
#include "app/screens/vizaduze/VizaduzeScreen.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/shell/WorkspaceHeader.hpp"
#include "core/projections/worldmodel/MomentumGovernedPresentationFactory.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::gallery {

namespace {

// The Vizaduze section on each tab, at both ranges and at a compact width, and the
// Meetings section; `prefix` names the workspace.
bool saveVizaduzeOver(const QDir& folder, WorkspaceSnapshot snapshot, const QString& prefix) {
    Screen screen(std::move(snapshot));
    // The section is chosen and the screen rested before the view is looked up; if none is found,
    // the function fails without writing a picture.
    screen.store().selection().setSelectedNavigation(NavigationSection::momentum);
    screen.rest();
    auto* view = screen.window().findChild<app::VizaduzeScreen*>();
    if (view == nullptr) return false;
    // Taken before any tab or range is chosen, so it shows whatever the section opens with.
    bool written = takePicture(folder, prefix + "blocking-you", screen.window());
    view->chooseRange(MomentumTimeRange::oneMonth);
    screen.rest();
    written = takePicture(folder, prefix + "blocking-you-month", screen.window()) && written;
    // The same view serves every picture here, so the range is put back before the tabs are
    // walked; otherwise the month would carry on into them.
    view->chooseRange(MomentumTimeRange::sevenDays);
    view->chooseTab(MomentumTab::tasksYoureBlocking);
    screen.rest();
    written = takePicture(folder, prefix + "youre-blocking", screen.window()) && written;
    view->chooseTab(MomentumTab::teamPressure);
    screen.rest();
    written = takePicture(folder, prefix + "team-pressure", screen.window()) && written;
    view->chooseTab(MomentumTab::away);
    screen.rest();
    written = takePicture(folder, prefix + "away", screen.window()) && written;
    // Back to the first tab, so that the compact picture can be set beside the earlier ones of the
    // same tab.
    view->chooseTab(MomentumTab::tasksBlockingYou);
    screen.resize(QSize(960, 900));
    written = takePicture(folder, prefix + "compact", screen.window()) && written;
    // The window's usual size returns before the Meetings picture, which would otherwise come out
    // compact.
    screen.resize(windowSize());
    screen.store().selection().setSelectedNavigation(NavigationSection::meetings);
    screen.rest();
    return takePicture(folder, prefix + "meetings", screen.window()) && written;
}

// A governed answer for a shared project: three ranked tasks blocking the viewer (one
// private), one the viewer holds, and four people in three pressure bands with a summary.
MomentumGovernedProjection governedMomentumFixture() {
    using A = MomentumWorldModelAvailability;
    // A null title makes the row a private placeholder, and a null owner leaves ownerName as the
    // row was built. Passing no band leaves the impact unset.
    const auto task = [](const char* id, const char* title, std::optional<MomentumImpactBand> band,
                         std::vector<std::string> reasons, const char* age, const char* owner) {
        MomentumGovernedTaskRow row;
        row.id = WorkItemID(id);
        row.presentation = title ? MomentumGovernedRowPresentation::visible(title)
                                 : MomentumGovernedRowPresentation::privatePlaceholder();
        row.impactBand = band;
        row.reasonCodes = std::move(reasons);
        row.ageBucket = age;
        if (owner) row.ownerName = owner;
        return row;
    };
    const auto member = [](const char* id, const char* band, const char* trend, std::vector<std::string> reasons) {
        DovedeMomentumTeamMemberRow row;
        row.personID = PersonID(id);
        row.pressureBand = band;
        row.trend = trend;
        row.visibleReasonCodes = std::move(reasons);
        return row;
    };
    MomentumGovernedProjection projection;
    projection.availability = A::ready;
    projection.projectMode = MomentumProjectMode::shared(ProjectBoardMode::collective);
    // The rows differ on purpose of coverage: g1 has every value, g2 has neither title nor owner,
    // and g3 is visible but has no impact band and no reasons.
    projection.tasksBlockingYou = {MomentumGovernedTaskSection::Governed{
        {task("g1", "Sign the venue contract", MomentumImpactBand::high, {"aging_blocker", "decision_wait"},
              "days_8_plus", "Mira"),
         task("g2", nullptr, MomentumImpactBand::medium, {"review_queue"}, "days_3_to_7", nullptr),
         task("g3", "Confirm the caterer's headcount", std::nullopt, {}, "days_0_to_2", "Ann")},
        true}};
    projection.tasksYoureBlocking = {MomentumGovernedTaskSection::Governed{
        {task("g4", "Approve the press kit", MomentumImpactBand::high, {"review_queue"}, "days_3_to_7", "Ann")}, true}};
    DovedeMomentumTeamSummary summary;
    summary.topReasonCodes = {"decision_wait", "review_queue"};
    summary.trend = "rising";
    // One person is in the high band, two in medium and one in low, with all three trends among
    // them; two of the four rows carry no reason codes.
    projection.teamPressure = {MomentumGovernedTeamSection::Governed{
        std::vector{member("person.mira", "high", "rising", {"decision_wait"}),
                    member("person.ann", "medium", "steady", {"review_queue"}),
                    member("person.kofi", "medium", "falling", {}), member("person.noor", "low", "steady", {})},
        summary, A::ready, A::ready}};
    // Names are kept apart from the rows and matched by person ID. The row person.noor has no
    // entry here.
    projection.teamMemberNames = {
        {PersonID("person.mira"), "Mira"}, {PersonID("person.ann"), "Ann"}, {PersonID("person.kofi"), "Kofi"}};
    // Marks meeting triage as gated; saveGovernedMomentum hands this same projection to the
    // Meetings section for its closed picture.
    projection.secondarySurfaces = {
        {MomentumSecondarySurface::meetingTriage, MomentumSecondarySurfaceState::gatedMissingWorldModelContract}};
    return projection;
}

// A section as the window shows it, under the header with the governed description: the
// governed read is off in the application, so the pictures build the section themselves.
bool saveUnderGovernedHeader(const QDir& folder, const QString& name, Screen& screen, QWidget& content) {
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, app::Theme::canvas());
    host.setPalette(palette);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(32, 28, 8, 0);
    layout->setSpacing(34);
    // The header is built anew on each call from the selection store, so the caller must have
    // chosen the matching section beforehand. The host owns it and deletes it on return.
    layout->addWidget(new app::WorkspaceHeader(screen.store().selection(), &host, [] { return true; }));
    // The content is only lent to the host: it belongs to the caller, who may pass the same widget
    // again for the next picture.
    content.setParent(&host);
    layout->addWidget(&content, 1);
    host.resize(windowSize().width() - 240, windowSize().height());
    host.show();
    screen.rest();
    const bool written = takePicture(folder, name, host);
    // The content must leave the host before the host is destroyed. Qt deletes a widget's children
    // with it, and this one is a local object of the caller, which would then be destroyed twice.
    content.setParent(nullptr);
    return written;
}

// The governed momentum layout on each tab, an answer the server withheld, and the
// Meetings section kept closed by the governed projection.
bool saveGovernedMomentum(const QDir& folder) {
    Screen screen(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    auto& store = screen.store();
    // The view's callback below reads this variable by reference. It is declared before the view
    // and so outlives it, and giving it a new value changes what the view gets the next time it
    // asks.
    std::optional<MomentumGovernedPresentation> shown =
        MomentumGovernedPresentationFactory::presentation(governedMomentumFixture(), pictureTime);
    // Selected for the header's sake, as the header reads this store; the section pictured is the
    // separate view built below, not the one in the screen's window.
    store.selection().setSelectedNavigation(NavigationSection::momentum);
    screen.rest();
    auto stores = app::ScreenStores::vizaduze(store);
    // Replaces the source the stores came with, so that the view draws the fixture's presentation.
    stores.governedPresentation = [&shown] { return shown; };
    app::VizaduzeScreen view(std::move(stores));
    bool written = saveUnderGovernedHeader(folder, "vizaduze-governed-blocking-you", screen, view);
    view.chooseTab(MomentumTab::tasksYoureBlocking);
    written = saveUnderGovernedHeader(folder, "vizaduze-governed-youre-blocking", screen, view) && written;
    view.chooseTab(MomentumTab::teamPressure);
    written = saveUnderGovernedHeader(folder, "vizaduze-governed-team-pressure", screen, view) && written;

    // The refusal is set on the projection as a whole and again on each of the three sections,
    // which hold Unavailable in place of Governed rows.
    MomentumGovernedProjection withheld;
    withheld.availability = MomentumWorldModelAvailability::denied;
    withheld.projectMode = MomentumProjectMode::shared(ProjectBoardMode::collective);
    withheld.tasksBlockingYou = {MomentumGovernedTaskSection::Unavailable{MomentumWorldModelAvailability::denied}};
    withheld.tasksYoureBlocking = {MomentumGovernedTaskSection::Unavailable{MomentumWorldModelAvailability::denied}};
    withheld.teamPressure = {MomentumGovernedTeamSection::Unavailable{MomentumWorldModelAvailability::denied}};
    // This only changes what the callback will return; the view is not told, so a tab has to be
    // chosen before the picture.
    shown = MomentumGovernedPresentationFactory::presentation(withheld, pictureTime);
    // Choosing the tab renders it again from the new presentation.
    view.chooseTab(MomentumTab::tasksBlockingYou);
    written = saveUnderGovernedHeader(folder, "vizaduze-governed-denied", screen, view) && written;

    // Moves the header on to Meetings before the last picture is built under it.
    store.selection().setSelectedNavigation(NavigationSection::meetings);
    screen.rest();
    auto meetingsStores = app::ScreenStores::meetings(store);
    // Meetings takes the projection itself, where the section above took a presentation made from
    // it. Each call builds a fresh one, so nothing has to be kept alive for it.
    meetingsStores.governedMomentum = [] { return std::optional(governedMomentumFixture()); };
    app::MeetingsView meetings(std::move(meetingsStores));
    return saveUnderGovernedHeader(folder, "meetings-governed-closed", screen, meetings) && written;
}

}  // namespace

// Meetings with one title of 250,000 bytes on one line, its whole shown.
bool saveLongMeetingTitle(const QDir& folder) {
    WorkspaceSnapshot snapshot = SampleWorkspaceFactory::makeSnapshot(pictureTime);
    // The phrase is 59 bytes and is added whole until the limit is reached, so 4238 rounds give a
    // title of 250,042 bytes with no line break in it.
    std::string title;
    while (title.size() < 250'000) title += "Quarterly planning with every partner and the retail leads ";
    // Only the first meeting in the map is changed, and the sample must hold at least one, as
    // begin() is dereferenced unchecked.
    snapshot.meetings.begin()->second.title = title;
    Screen screen(std::move(snapshot));
    screen.store().selection().setSelectedNavigation(NavigationSection::meetings);
    screen.rest();
    auto* view = screen.window().findChild<app::MeetingsView*>();
    if (view == nullptr) return false;
    for (auto* card : view->cards()) {
        // Cards without this button are passed over, so the loop need not know which card has the
        // long title.
        if (auto* show = card->findChild<QPushButton*>("meetingWholeTitleButton")) show->click();
    }
    screen.rest();
    return takePicture(folder, "meetings-long-title", screen.window());
}

// Runs each group of pictures on a screen of its own, so no tab, range or size carries from one to
// the next. A group that fails does not stop those after it, but makes the result false. The two
// prefixes keep the sample's files and the empty workspace's files from overwriting each other.
bool saveVizaduze(const QDir& folder) {
    bool written = saveVizaduzeOver(folder, SampleWorkspaceFactory::makeSnapshot(pictureTime), "vizaduze-");
    written = saveVizaduzeOver(folder, WorkspaceSnapshot{}, "vizaduze-empty-") && written;
    written = saveLongMeetingTitle(folder) && written;
    return saveGovernedMomentum(folder) && written;
}

}  // namespace dovede::gallery
