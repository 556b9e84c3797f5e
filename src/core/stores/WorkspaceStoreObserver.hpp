#pragma once

#include <functional>
#include <utility>

#include "core/stores/WorkspaceStoreFieldSet.hpp"

namespace dovede {

// Hears the fields that changed: at once for a single write, and once at the end of a
// load, a project switch or a teardown with every field the operation changed. A named
// type, so that the store's header can declare what it takes without the standard
// callable's header.
class WorkspaceStoreObserver : public std::function<void(const WorkspaceStoreFieldSet&)> {
public:
    using Function = std::function<void(const WorkspaceStoreFieldSet&)>;
    using Function::function;
    WorkspaceStoreObserver() = default;
    WorkspaceStoreObserver(Function function) : Function(std::move(function)) {}
};

}  // namespace dovede
