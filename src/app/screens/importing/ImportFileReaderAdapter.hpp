#pragma once

#include <memory>

#include "core/importing/files/ImportFileReader.hpp"
#include "core/stores/importing/WorkspaceImportFileReading.hpp"

namespace dovede {
class BackgroundExecutor;
class MainQueue;
}  // namespace dovede

namespace dovede::app {

// The Import pane's reader as the session asks for it: the core's file reader run on the
// background executor, its outcome handed back on the main queue. A read whose task was
// cancelled meanwhile still ends on the worker; its bytes are dropped there.
class ImportFileReaderAdapter final : public WorkspaceImportFileReading {
public:
    ImportFileReaderAdapter(std::shared_ptr<ImportFileReader> reader, BackgroundExecutor& executor, MainQueue& mainQueue)
        : reader_(std::move(reader)), executor_(executor), mainQueue_(mainQueue) {}

    Task<std::expected<ImportFilePayload, ImportFileReadFailure>> readFile(ImportFileSelection selection) override;

    ImportFileReader& reader() { return *reader_; }

private:
    std::shared_ptr<ImportFileReader> reader_;
    BackgroundExecutor& executor_;
    MainQueue& mainQueue_;
};

}  // namespace dovede::app
