#pragma once

#include "core/json/Codec.hpp"
#include "core/models/ProjectCatalogProjection.hpp"
#include "core/models/ProjectIntroductionProjection.hpp"
#include "core/models/ProjectSummaryProjection.hpp"

// camelCase keys (the field names); absent optional fields are left out.
DOVEDE_JSON_CODEC(dovede::ProjectIntroductionProjection);
DOVEDE_JSON_CODEC(dovede::ProjectSummaryProjection);
DOVEDE_JSON_CODEC(dovede::ProjectCatalogProjection);
