#include "app/platform/QtLogSink.hpp"

#include <QLoggingCategory>

#include <map>
#include <memory>
#include <mutex>

namespace dovede::app {

namespace {

// Qt keeps a category's name by pointer: categories (and their names) live for the
// process.
const QLoggingCategory& categoryFor(const std::string& area) {
    static std::mutex mutex;
    static std::map<std::string, std::pair<std::unique_ptr<std::string>, std::unique_ptr<QLoggingCategory>>> categories;
    std::lock_guard lock(mutex);
    auto found = categories.find(area);
    if (found == categories.end()) {
        auto name = std::make_unique<std::string>("com.dovede.app." + area);
        auto category = std::make_unique<QLoggingCategory>(name->c_str());
        found = categories.emplace(area, std::make_pair(std::move(name), std::move(category))).first;
    }
    return *found->second.second;
}

}  // namespace

LogSink qtLogSink() {
    return [](const LogRecord& record) {
        const QLoggingCategory& category = categoryFor(record.category);
        const QString message = QString::fromStdString(writtenMessage(record));
        switch (record.level) {
            case LogLevel::debug: qCDebug(category).noquote() << message; break;
            // Qt has no level between info and warning; the default level is written as info.
            case LogLevel::info:
            case LogLevel::notice: qCInfo(category).noquote() << message; break;
            case LogLevel::error: qCCritical(category).noquote() << message; break;
        }
    };
}

}  // namespace dovede::app
