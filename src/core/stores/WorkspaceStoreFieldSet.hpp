#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "core/stores/WorkspaceStoreField.hpp"

namespace dovede {

// The observed fields one notification of the store reports as changed: one field for a
// single write, every field an operation such as a load changed for that operation.
class WorkspaceStoreFieldSet {
public:
    WorkspaceStoreFieldSet() = default;
    WorkspaceStoreFieldSet(std::initializer_list<WorkspaceStoreField> fields) {
        for (auto field : fields) insert(field);
    }

    void insert(WorkspaceStoreField field) { bits_.set(index(field)); }
    bool contains(WorkspaceStoreField field) const { return bits_.test(index(field)); }
    // Whether the two sets share a field: a notification a listener of `other` hears.
    bool intersects(const WorkspaceStoreFieldSet& other) const { return (bits_ & other.bits_).any(); }
    // Every observed field.
    static WorkspaceStoreFieldSet all() {
        WorkspaceStoreFieldSet set;
        set.bits_.set();
        return set;
    }
    // This set without the given fields.
    WorkspaceStoreFieldSet without(std::initializer_list<WorkspaceStoreField> fields) const {
        WorkspaceStoreFieldSet set = *this;
        for (auto field : fields) set.bits_.reset(index(field));
        return set;
    }
    bool empty() const { return bits_.none(); }
    std::size_t size() const { return bits_.count(); }
    void clear() { bits_.reset(); }

    // The fields in the order the field list declares them.
    std::vector<WorkspaceStoreField> fields() const {
        std::vector<WorkspaceStoreField> out;
        for (std::size_t i = 0; i < workspaceStoreFieldCount; ++i) {
            if (bits_.test(i)) out.push_back(static_cast<WorkspaceStoreField>(i));
        }
        return out;
    }

    friend bool operator==(const WorkspaceStoreFieldSet&, const WorkspaceStoreFieldSet&) = default;

private:
    static std::size_t index(WorkspaceStoreField field) { return static_cast<std::size_t>(field); }

    std::bitset<workspaceStoreFieldCount> bits_;
};

}  // namespace dovede
