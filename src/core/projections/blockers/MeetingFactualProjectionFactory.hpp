#pragma once

#include <vector>

#include "core/models/blockers/Meeting.hpp"
#include "core/models/blockers/MeetingFactualRow.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

// The meetings of a project as factual rows, past ones included.
namespace dovede::MeetingFactualProjectionFactory {

// Every meeting, earliest start first; equal starts by identifier text.
std::vector<MeetingFactualRow> rows(const WorkspaceSnapshot& snapshot);

MeetingFactualRow row(const Meeting& meeting, const WorkspaceSnapshot& snapshot);

}  // namespace dovede::MeetingFactualProjectionFactory
