/*
 * Checks the screen routing table without building a screen. Two of the tests cross every section,
 * surface and mode into a full list of places and hold it against the table's rows, once for
 * overlaps and once for rows that match nothing. The third looks up chosen places through the
 * router and compares the name of the screen it finds. A new enum case joins the first two by
 * itself, but needs its own data row in the third.
 */
#include <QtTest>

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/shell/ScreenRouter.hpp"

using namespace dovede;
using namespace dovede::app;

namespace screen_router_tests {

// Every place the store can be in, from the enums' own lists of cases.
std::vector<ScreenPlace> everyPlace() {
    // The full product of the three lists: 5 sections, 2 surfaces and 2 modes, say, would give 20
    // places.
    std::vector<ScreenPlace> places;
    for (const auto& section : EnumTraits<NavigationSection>::cases) {
        for (const auto& surface : EnumTraits<TaskSurfaceKind>::cases) {
            for (const auto& mode : EnumTraits<WorkspaceDisplayMode>::cases) {
                places.push_back({section.value, surface.value, mode.value});
            }
        }
    }
    return places;
}

// A string_view need not end in a null character, so its length is passed along with its pointer.
QString text(std::string_view raw) { return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())); }

QString describe(const ScreenPlace& place) {
    return text(rawValue(place.section)) + "/" + text(rawValue(place.surface)) + "/" + text(rawValue(place.mode));
}

class ScreenRouterTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A row that also served another row's place would hide that screen behind whichever
    // comes first in the table.
    void noPlaceIsServedByTwoRows() {
        for (const auto& place : everyPlace()) {
            int serving = 0;
            for (const auto& row : ScreenRouter::routes()) serving += row.serves(place) ? 1 : 0;
            // Zero rows is accepted here: this test is about overlap, and a place without a row
            // passes it.
            QVERIFY2(serving <= 1, qPrintable(describe(place)));
        }
    }

    void everyRowServesSomePlaceAndBuildsSomething() {
        const auto places = everyPlace();
        for (const auto& row : ScreenRouter::routes()) {
            // The builder is checked for being set but is not called, so no widget is needed.
            QVERIFY(row.make != nullptr);
            QVERIFY2(std::any_of(places.begin(), places.end(), [&](const ScreenPlace& place) { return row.serves(place); }),
                     row.screen);
        }
    }

    void routesEachPlaceToItsScreen_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("surface");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("screen");
        const auto row = [](const char* name, NavigationSection section, TaskSurfaceKind surface,
                            WorkspaceDisplayMode mode, const char* screen) {
            // The enums travel as ints and are cast back in the test. The name goes through "%s",
            // so a percent sign in it would be taken literally.
            QTest::addRow("%s", name) << static_cast<int>(section) << static_cast<int>(surface)
                                      << static_cast<int>(mode) << QString::fromUtf8(screen);
        };
        using N = NavigationSection;
        using S = TaskSurfaceKind;
        using M = WorkspaceDisplayMode;
        row("tasks on the board", N::work, S::tasks, M::board, "tasks board");
        row("tasks in focus lists", N::work, S::tasks, M::focusLists, "tasks focus lists");
        row("the agents surface on the board", N::work, S::agents, M::board, "agents board");
        // Differs from the row above in its mode alone and expects the same screen, which shows
        // that the agents surface ignores the mode.
        row("the agents surface whatever the mode", N::work, S::agents, M::focusLists, "agents board");
        row("heads-up whatever the mode", N::headsUp, S::tasks, M::focusLists, "heads-up");
        row("heads-up whatever the surface", N::headsUp, S::agents, M::board, "heads-up");
        row("meetings", N::meetings, S::tasks, M::board, "meetings");
        row("Vizaduze whatever the surface", N::momentum, S::agents, M::focusLists, "Vizaduze");
        row("settings whatever the surface", N::settings, S::agents, M::focusLists, "settings");
    }

    void routesEachPlaceToItsScreen() {
        QFETCH(int, section);
        QFETCH(int, surface);
        QFETCH(int, mode);
        QFETCH(QString, screen);
        const auto* route = ScreenRouter::route({static_cast<NavigationSection>(section),
                                                 static_cast<TaskSurfaceKind>(surface),
                                                 static_cast<WorkspaceDisplayMode>(mode)});
        // A place without a route compares as an empty name, so it fails with the expected screen
        // in the message instead of reading through null.
        QCOMPARE(route == nullptr ? QString() : QString::fromUtf8(route->screen), screen);
    }
};

}  // namespace screen_router_tests

using screen_router_tests::ScreenRouterTests;

QTEST_GUILESS_MAIN(ScreenRouterTests)
#include "ScreenRouterTests.moc"
