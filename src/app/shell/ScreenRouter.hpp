#pragma once

#include <span>

#include "core/models/shell/NavigationSection.hpp"
#include "core/models/shell/PresentedSheet.hpp"
#include "core/models/shell/SheetKind.hpp"
#include "core/models/board/TaskSurfaceKind.hpp"
#include "core/models/shell/WorkspaceDisplayMode.hpp"
#include "core/models/teams/DovedeSettingsTab.hpp"

#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace dovede {
class AuthSessionStore;
class UserDefaultsStoring;
class WorkspaceStore;
}

namespace dovede::app {

class ExternalOpener;

// Where the main pane is: the sidebar's section, the Tasks section's You / Agents surface
// and the board / focus lists display mode. The store keeps all three whatever the
// section, so a place names one screen.
struct ScreenPlace {
    NavigationSection section = NavigationSection::work;
    TaskSurfaceKind surface = TaskSurfaceKind::tasks;
    WorkspaceDisplayMode mode = WorkspaceDisplayMode::board;

    bool operator==(const ScreenPlace&) const = default;
};

// What a screen is built from.
struct ScreenEnvironment {
    WorkspaceStore& store;
    // Where the user's preferences live; none in tests that do not need them.
    UserDefaultsStoring* defaults = nullptr;
    // The desktop's reduce-motion setting, read once at start-up.
    bool reduceMotion = false;
    // The signed-in session; none in a window without sign-in, where the Profile tab
    // shows an empty body.
    AuthSessionStore* authStore = nullptr;
    // The tab another part of the window asks Settings to open, owned by the main view;
    // Settings empties it once the tab is shown.
    std::optional<DovedeSettingsTab>* requestedSettingsTab = nullptr;
    // How files and links are handed to the desktop, answering whether they opened.
    std::shared_ptr<ExternalOpener> opener;
};

using ScreenFactory = QWidget* (*)(const ScreenEnvironment& environment, QWidget* parent);

// One row of the router's table: the places it serves and the screen built there. A
// surface or mode left empty matches every value, for screens that do not depend on it.
struct ScreenRoute {
    const char* screen;
    NavigationSection section;
    std::optional<TaskSurfaceKind> surface;
    std::optional<WorkspaceDisplayMode> mode;
    ScreenFactory make;

    bool serves(const ScreenPlace& place) const;
};

// Builds the open sheet over `parent`, wired so that answering or closing it is the
// store's intent; none when the store no longer holds what the sheet shows.
using SheetFactory = QDialog* (*)(const PresentedSheet& sheet, const ScreenEnvironment& environment, QWidget* parent);
// Re-reads the store into a sheet that stays open.
using SheetRefresh = void (*)(QDialog& sheet);

// One row of the router's second table: the kind of sheet or overlay and how it is built.
struct SheetRoute {
    const char* sheet;
    SheetKind kind;
    SheetFactory make;
    // None for a sheet that shows what it was opened with until it closes.
    SheetRefresh refresh = nullptr;
};

// The tables from a place to the screen built there, and from an open sheet's kind to the
// sheet. Adding a screen is a folder under screens/ and a row here; a place no row serves
// shows a quiet, empty body under the section's header until its screen is built. Adding
// a sheet is an alternative of `PresentedSheet` and a row here; the store's
// `presentSheet` then opens it.
namespace ScreenRouter {

std::span<const ScreenRoute> routes();
// The row serving the place, or none.
const ScreenRoute* route(const ScreenPlace& place);
// The place's screen, or the empty body (named "sectionBody") where no row serves it.
QWidget* makeScreen(const ScreenPlace& place, const ScreenEnvironment& environment, QWidget* parent);

std::span<const SheetRoute> sheetRoutes();
// The row building sheets of the kind, or none.
const SheetRoute* sheetRoute(SheetKind kind);

}  // namespace ScreenRouter

}  // namespace dovede::app
