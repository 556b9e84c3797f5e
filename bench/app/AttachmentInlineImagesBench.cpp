// Twenty pictures of about 5 MB each in the expanded task editor's attachments section, in
// the editor's scroll area at the sheet's size. The pictures are read and scaled to their
// boxes off the main thread; what is measured is the main thread's longest turn of the
// event loop, first while the pictures are read, appear and get their scaled copies (a
// fresh cache) and the section is scrolled through from top to bottom, each picture coming
// into view getting its own copy, then when the section is updated with all twenty already
// read and the sheet repainted (a warm cache). The goal: no turn over 16 ms, so the editor
// never stalls a frame for its pictures.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <vector>

#include "SmokeRun.hpp"
#include "app/platform/AttachmentImageCache.hpp"
#include "app/platform/QtBackgroundExecutor.hpp"
#include "app/platform/QtMainQueue.hpp"
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"
#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"
#include "app/screens/tasks/inspector/InspectorChrome.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace attachment_inline_images_bench {
namespace {

using namespace dovede;
using namespace dovede::app;
using Clock = std::chrono::steady_clock;

// Twenty noisy pictures (noise does not compress: about 5 MB of PNG each).
struct Pictures {
    QTemporaryDir folder;
    std::vector<AttachmentInlineImagePreviews::Candidate> candidates;
    std::vector<TaskAttachment> attachments;

    explicit Pictures(int count, QSize size) {
        QRandomGenerator noise(7);
        for (int i = 0; i < count; ++i) {
            QImage image(size, QImage::Format_RGB32);
            for (int y = 0; y < size.height(); ++y) {
                auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
                for (int x = 0; x < size.width(); ++x) line[x] = noise.generate();
            }
            const QString path = folder.filePath(QString("shot-%1.png").arg(i));
            image.save(path, "PNG", 0);
            TaskAttachment attachment;
            attachment.id = AttachmentID("attachment." + std::to_string(i));
            attachment.workItemID = WorkItemID("work.1");
            attachment.blobID = AttachmentBlobID("blob." + std::to_string(i));
            attachment.filename = "shot-" + std::to_string(i) + ".png";
            attachment.previewKind = AttachmentPreviewKind::image;
            attachment.storageKind = AttachmentStorageKind::local;
            attachment.byteSize = QFileInfo(path).size();
            attachments.push_back(attachment);
            candidates.push_back({attachment, path});
        }
    }
};

// Runs the event loop until `done`, returning the longest single turn in milliseconds.
template <typename Done>
double longestTurnUntil(Done done) {
    double longest = 0;
    while (!done()) {
        const auto started = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    }
    return longest;
}

void BM_InlinePicturesKeepTheMainThreadFree(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // 1500 × 1000 noisy pixels: about 4.5 MB as PNG.
    static Pictures pictures(count, QSize(1500, 1000));
    QtMainQueue mainQueue;
    double coldLongest = 0;
    double warmLongest = 0;
    for (auto _ : state) {
        QtBackgroundExecutor reads;
        AttachmentImageCache cache(reads, mainQueue);
        // The sheet as the expanded editor lays it out: its margins, and its body scrolled.
        QWidget sheet;
        sheet.setFixedSize(ExpandedTaskEditorSheet::sheetWidth, ExpandedTaskEditorSheet::sheetHeight);
        auto* column = new QVBoxLayout(&sheet);
        column->setContentsMargins(24, 24, 24, 24);
        auto* section = new AttachmentsSection;
        QScrollArea* scroll = InspectorChrome::verticalScroll(section, 6, &sheet);
        column->addWidget(scroll, 1);
        section->setAttachments(pictures.attachments, {});
        sheet.show();
        const auto inViewScaled = [&] {
            const auto* shown = section->inlineImages();
            return std::size_t(shown->shownFilenames().size()) == pictures.candidates.size() &&
                   shown->allPicturesScaled();
        };
        const auto started = Clock::now();
        section->setInlineImages(&cache, pictures.candidates);
        const double setting = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        coldLongest = std::max({coldLongest, setting, longestTurnUntil(inViewScaled)});
        // Scrolled through a page at a time; each page's pictures get their copies.
        QScrollBar* bar = scroll->verticalScrollBar();
        while (bar->value() < bar->maximum()) {
            const auto step = Clock::now();
            bar->setValue(bar->value() + bar->pageStep());
            coldLongest = std::max({coldLongest, std::chrono::duration<double, std::milli>(Clock::now() - step).count(),
                                    longestTurnUntil(inViewScaled)});
        }
        // All read: an update of the editor with its pictures, and the paint that follows.
        const auto again = Clock::now();
        section->setInlineImages(&cache, pictures.candidates);
        sheet.repaint();
        warmLongest = std::max(warmLongest, std::chrono::duration<double, std::milli>(Clock::now() - again).count());
    }
    state.counters["cold_longest_turn_ms"] = coldLongest;
    state.counters["warm_update_ms"] = warmLongest;
}
BENCHMARK(BM_InlinePicturesKeepTheMainThreadFree)
    ->Arg(bench::sized(20, 2))
    ->Iterations(bench::counted(3))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace attachment_inline_images_bench
