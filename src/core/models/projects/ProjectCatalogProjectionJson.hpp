#pragma once

#include "core/json/Codec.hpp"
#include "core/models/projects/ProjectCatalogProjection.hpp"
#include "core/models/projects/ProjectIntroductionProjection.hpp"
#include "core/models/projects/ProjectSummaryProjection.hpp"

// camelCase keys (the field names); absent optional fields are left out.
DOVEDE_JSON_CODEC(dovede::ProjectIntroductionProjection);
DOVEDE_JSON_CODEC(dovede::ProjectSummaryProjection);
DOVEDE_JSON_CODEC(dovede::ProjectCatalogProjection);
