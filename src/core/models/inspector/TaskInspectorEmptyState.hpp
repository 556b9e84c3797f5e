#pragma once

#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The texts the inspector shows when nothing is selected and nothing is being created.
struct TaskInspectorEmptyState {
    std::string sectionTitle;
    std::string sectionDetail;
    std::string title;
    std::string detail;
    std::string systemImage;
    std::string actionTitle;

    friend bool operator==(const TaskInspectorEmptyState&, const TaskInspectorEmptyState&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(sectionTitle, sectionDetail, title, detail, systemImage, actionTitle).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::TaskInspectorEmptyState);
