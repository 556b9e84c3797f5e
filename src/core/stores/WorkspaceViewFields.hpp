#pragma once

#include "core/stores/WorkspaceStoreFieldSet.hpp"

// The observed fields of the workspace store each screen shows, so that a screen re-reads
// the store only after a notification that carries one of them: a poll that changes only
// the sync status repaints no board. A field belongs in a screen's set when anything the
// screen reads (directly or through the store's projections) depends on it. Each set is an
// allow list, composed of the kernel's fields and the fields of the stores the view shows:
// a new field repaints nothing until it is placed here, and the views' table test fails
// until it is classified there.
namespace dovede::WorkspaceViewFields {

// The board's lanes and cards; the focus lists show the same tasks in another form. The
// board also hides its lanes' counts behind the tour's opening story.
WorkspaceStoreFieldSet board();
WorkspaceStoreFieldSet focusLists();
// The heads-up section: its cards, inspector and recently decided rows.
WorkspaceStoreFieldSet headsUp();
// The Vizaduze section: the analytics of the open project and the server's momentum answer.
WorkspaceStoreFieldSet momentum();
// The Meetings section: the open project's meetings and the tasks they link.
WorkspaceStoreFieldSet meetings();
// The sidebar: sections, their counts, the project title and its members.
WorkspaceStoreFieldSet sidebar();
// The task inspector column and its expanded sheet.
WorkspaceStoreFieldSet taskInspector();
// The Agents board: its lanes, cards, selected task and expanded sheet.
WorkspaceStoreFieldSet agentsBoard();
// The window around them: menus, header, sync freshness and status, hand-backs, the
// unblocking question and which screen the pane shows.
WorkspaceStoreFieldSet window();

}  // namespace dovede::WorkspaceViewFields
