#pragma once

#include <gtest/gtest.h>

#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"
#include "core/importing/plan/ImportAnalysis.hpp"
#include "core/importing/plan/ImportCommitIntentV1Json.hpp"
#include "support/TestSupport.hpp"

namespace dovede::testing {

// Every intent of a valid analysis reads back equal through the intent's own reading and
// through a request made from it and decoded again.
inline void expectIntentsReadBack(const ImportAnalysis& analysis) {
    const auto* plan = analysis.validation.value();
    if (plan == nullptr) return;
    for (const auto& intent : plan->intents().elements()) {
        auto read = json::decode<ImportCommitIntentV1>(json::encode(intent));
        ASSERT_TRUE(read) << read.error().message();
        EXPECT_EQ(*read, intent);
        auto request = BoundedWorkspaceImportRequest::make(UUID::random(), intent);
        ASSERT_TRUE(request);
        auto decoded = BoundedWorkspaceImportRequest::decodeText(request->encodedBody());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->intent(), intent);
        EXPECT_EQ(decoded->normalizedContentDigest(), request->normalizedContentDigest());
    }
}

}  // namespace dovede::testing
