#pragma once

#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceDatabase.hpp"

namespace dovede::devserver {

// What every area's endpoints hold: the shared context and the database behind it.
struct WorkspaceArea {
    explicit WorkspaceArea(WorkspaceAreaContext& context) : shared(context), db(context.db) {}

    WorkspaceAreaContext& shared;
    WorkspaceDatabase& db;
};

}  // namespace dovede::devserver
