#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "core/scaler/WorkspaceEventLogScaler.hpp"

namespace dovede::bench {

// A temporary folder of the scripted session scaled to several sizes, made once per run
// and removed at exit; the benchmarks never write inside the checkout.
class ScaledLogs {
public:
    explicit ScaledLogs(const std::string& name) {
        std::random_device device;
        folder_ = std::filesystem::temp_directory_path() / ("dovede-" + name + "-" + std::to_string(device()));
        std::filesystem::create_directories(folder_);
    }
    ~ScaledLogs() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScaledLogs(const ScaledLogs&) = delete;
    ScaledLogs& operator=(const ScaledLogs&) = delete;

    // The scripted session scaled to `events` (a multiple of its 1000 events).
    const std::filesystem::path& log(std::int64_t events) {
        auto found = logs_.find(events);
        if (found != logs_.end()) return found->second;
        const auto output = folder_ / ("scaled-" + std::to_string(events) + ".json");
        auto report = WorkspaceEventLogScaler::scale({sourceLog(), output, events / 1000, std::nullopt});
        if (!report) throw std::runtime_error(report.error().errorDescription());
        return logs_.emplace(events, output).first->second;
    }

    // A fresh copy of the scaled log in a project folder of its own, to edit.
    std::filesystem::path copy(std::int64_t events) {
        const auto path = folder_ / ("project-" + std::to_string(++copies_)) / "workspace-events.json";
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(log(events), path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    const std::filesystem::path& folder() const { return folder_; }

private:
    static std::filesystem::path sourceLog() { return DOVEDE_SCRIPTED_SESSION_LOG; }

    std::filesystem::path folder_;
    std::map<std::int64_t, std::filesystem::path> logs_;
    int copies_ = 0;
};

}  // namespace dovede::bench
