/*
 * Runs a read by token as a background job that holds its own reader reference and token, so it
 * never touches the adapter.
 */
#include "app/screens/importing/ImportFileReaderAdapter.hpp"

#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede::app {

Task<std::expected<ImportFilePayload, ImportFileReadFailure>> ImportFileReaderAdapter::readFile(
    ImportFileSelection selection) {
    auto read = [reader = reader_, token = selection.token] { return reader->read(token); };
    co_return co_await runInBackground(executor_, mainQueue_, read);
}

}  // namespace dovede::app
