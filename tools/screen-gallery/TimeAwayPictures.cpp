// The Away tab of the Settings section on its own, and colleagues' time away where the
// Vizaduze section shows it.

#include "ScreenPictures.hpp"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDialog>
#include <QPushButton>
#include <QPalette>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/timeaway/AwayDayField.hpp"
#include "app/screens/timeaway/AwayDeclarationCard.hpp"
#include "app/screens/timeaway/AwayDeclarationForm.hpp"
#include "app/screens/timeaway/AwayTab.hpp"
#include "app/screens/timeaway/MonthCalendarPicker.hpp"
#include "app/screens/vizaduze/VizaduzeScreen.hpp"
#include "app/screens/vizaduze/WaitingOnCard.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"
#include "support/FakeTimeAwayClient.hpp"

namespace dovede::gallery {

namespace {

// The tab in `host`: nothing planned, two declarations, the form with its calendar open
// over a shaded range, and a failed load. Ann is signed in on a store of its own, whose
// time away answers from a script.
bool saveAwayTab(const QDir& folder, QWidget& host) {
    auto configuration = pictureConfiguration(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    configuration.loadedSession =
        AuthSession{AuthUser{viewerUser, "ann@example.com", std::string("Ann"), pictureTime}, AuthTokens{"a", "r"}};
    Screen screen(std::move(configuration), {});
    WorkspaceStore& store = screen.store();
    auto server = std::make_shared<testing::FakeTimeAwayClient>(screen.queue());
    servicesOf(store).account.setSharedAPIClient(server);
    // The store's list after a refresh that answers `answer`. The refresh greys the Refresh
    // button while it loads, which passes the keyboard on down the tab chain; the pictures
    // keep it where it was, as no one pressed anything.
    const auto load = [&](testing::FakeTimeAwayClient::Answer<std::vector<PersonAvailabilityDeclaration>> answer) {
        const QPointer<QWidget> focused = QApplication::focusWidget();
        server->myLists.push_back(std::move(answer));
        store.tasks().start(store.timeAway().refreshAvailability());
        screen.settle();
        if (focused) focused->setFocus(Qt::OtherFocusReason);
    };
    load(std::vector<PersonAvailabilityDeclaration>{});
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(28, 28, 28, 28);
    auto* tab = new app::AwayTab(app::ScreenStores::away(store), &host);
    layout->addWidget(tab);
    host.resize(700, 980);
    host.show();
    const auto settle = [&] {
        tab->refresh();
        screen.settle();
    };
    settle();
    bool written = takePicture(folder, "away-empty", host);

    const auto declaration = [](const char* id, AvailabilityKind kind, AvailabilityMode mode, CalendarDay from,
                                CalendarDay to) {
        return PersonAvailabilityDeclaration{*UUID::parse(id), UUID::random(), kind, mode, from, to, Instant{}, Instant{}};
    };
    load(std::vector{
        declaration("00000000-0000-0000-0000-000000000201", AvailabilityKind::conference, AvailabilityMode::limited,
                    {2026, 12, 7}, {2026, 12, 9}),
        declaration("00000000-0000-0000-0000-000000000202", AvailabilityKind::holiday, AvailabilityMode::unavailable,
                    {2026, 12, 21}, {2027, 1, 1})});
    settle();
    written = takePicture(folder, "away-two-declarations", host) && written;

    // The question before a removal, over a window of the scenes' size.
    host.resize(windowSize());
    settle();
    tab->cards().front()->removeButton()->click();
    screen.settle();
    if (auto* question = tab->removalQuestion()) {
        written = takePicture(folder, "away-remove-question", host) && written;
        question->reject();
    }
    host.resize(700, 980);
    settle();

    auto* form = tab->form();
    if (auto* holiday = form->reasonMenu()->menu()->findChild<QAction*>("holiday")) holiday->trigger();
    form->firstDayField()->click();
    if (auto* popup = form->firstDayField()->popup()) {
        if (auto* cell = popup->picker()->cell({2026, 12, 1})) Q_EMIT cell->picked({2026, 12, 1});
    }
    form->backDayField()->click();
    if (auto* popup = form->backDayField()->popup()) {
        if (auto* cell = popup->picker()->cell({2026, 12, 5})) Q_EMIT cell->picked({2026, 12, 5});
    }
    settle();
    form->backDayField()->click();
    screen.settle();
    if (auto* popup = form->backDayField()->popup()) {
        written = takePictureOver(folder, "away-form-calendar", host, *popup) && written;
        popup->close();
    }

    // A failed refresh keeps the list and says why.
    load(std::unexpected(SharedWorkspaceAPIError::server(500, "The workspace server could not be reached.")));
    settle();
    written = takePicture(folder, "away-failed", host) && written;
    // The tab goes with the store it reads.
    delete tab;
    return written;
}

// Colleagues' notes beside their names on the Vizaduze waiting-on card.
bool saveWaitingOnNotes(const QDir& folder, Screen& screen, const QPalette& palette) {
    const auto person = [](const char* id, const char* name) {
        WaitingOnRow row;
        row.party = WaitingOnRow::Person{PersonID(id), name};
        row.blockerCount = 2;
        row.commonKind = BlockerKind::review;
        row.averageWaitingDays = 4;
        return row;
    };
    app::WaitingOnCard waiting(
        {person("amy", "Amy Chen"), person("noor", "Noor Haddad"), person("kofi", "Kofi Mensah")}, false, nullptr,
        {{PersonID("amy"), MomentumAwayNote{AvailabilityKind::holiday, AvailabilityMode::unavailable, true, {2026, 12, 4}}},
         {PersonID("noor"),
          MomentumAwayNote{AvailabilityKind::conference, AvailabilityMode::limited, false, {2026, 12, 7}}}});
    waiting.setAutoFillBackground(true);
    waiting.setPalette(palette);
    // As tall as a layout makes it at that width: its heading wraps there.
    waiting.resize(300, waiting.hasHeightForWidth() ? waiting.heightForWidth(300) : waiting.sizeHint().height());
    waiting.show();
    screen.settle();
    return takePicture(folder, "away-notes-waiting-on", waiting);
}

// The viewer's own banner, away today in a shared project, over "Tasks you're blocking".
bool saveSelfBanner(const QDir& folder, Screen& screen, const QPalette& palette) {
    auto vizaduzeStores = app::ScreenStores::vizaduze(screen.store());
    vizaduzeStores.refreshTimeAway = {};
    vizaduzeStores.selfAwayBanner = [] {
        return std::optional(MomentumAwayNote{AvailabilityKind::holiday, AvailabilityMode::unavailable, true, {2026, 12, 4}});
    };
    app::VizaduzeScreen blocking(std::move(vizaduzeStores));
    blocking.setAutoFillBackground(true);
    blocking.setPalette(palette);
    blocking.chooseTab(MomentumTab::tasksYoureBlocking);
    blocking.resize(1000, 620);
    blocking.show();
    screen.settle();
    return takePicture(folder, "away-self-banner", blocking);
}

}  // namespace

// The Away tab on its own, at the width the Settings section gives it, colleagues' notes
// on the waiting-on card, and the viewer's own banner; each on the window's canvas.
bool saveTimeAway(const QDir& folder) {
    Screen screen(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, app::Theme::canvas());
    host.setPalette(palette);
    bool written = saveAwayTab(folder, host);
    written = saveWaitingOnNotes(folder, screen, palette) && written;
    return saveSelfBanner(folder, screen, palette) && written;
}

}  // namespace dovede::gallery
