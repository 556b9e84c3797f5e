#pragma once

#include "core/support/Identifier.hpp"
#include "core/support/ProjectID.hpp"

namespace dovede {

// The kinds of identifier the domain knows. The project identifier lives in support
// because the data folder's paths are built from it.
using WorkItemID = Identifier<struct WorkItemIDTag>;
using PersonID = Identifier<struct PersonIDTag>;
using MeetingID = Identifier<struct MeetingIDTag>;
using AssumptionID = Identifier<struct AssumptionIDTag>;
using ChallengeID = Identifier<struct ChallengeIDTag>;
using ThreadEntryID = Identifier<struct ThreadEntryIDTag>;
using AttachmentID = Identifier<struct AttachmentIDTag>;
using AttachmentBlobID = Identifier<struct AttachmentBlobIDTag>;
using WorkspaceEventID = Identifier<struct WorkspaceEventIDTag>;
using WorkspaceCommandID = Identifier<struct WorkspaceCommandIDTag>;
using BlockerEpisodeID = Identifier<struct BlockerEpisodeIDTag>;
using RelianceEpisodeID = Identifier<struct RelianceEpisodeIDTag>;

}  // namespace dovede
