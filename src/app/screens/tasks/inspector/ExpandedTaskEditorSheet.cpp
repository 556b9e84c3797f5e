#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/screens/tasks/inspector/InspectorChrome.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/sheets/SheetScrim.hpp"

#include <algorithm>

namespace dovede::app {

namespace {

// The sheet's least height on a short window; its body scrolls.
constexpr int leastSheetHeight = 360;
// Between the page title above the sheet, or the window's bottom edge, and the sheet.
constexpr int sheetGap = 14;

}  // namespace

ExpandedTaskEditorSheet::ExpandedTaskEditorSheet(QWidget* parent, NetworkReachability* reachability)
    : QDialog(parent) {
    setObjectName("expandedTaskEditorSheet");
    setAccessibleName("Expanded task editor");
    InspectorChrome::dressSheet(this, sheetWidth, sheetHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    auto* titleRow = new QHBoxLayout;
    title_ = KitLabels::make(QString(), Theme::font(24, QFont::DemiBold), Theme::ink(), this);
    title_->setObjectName("expandedTaskEditorTitle");
    titleRow->addWidget(title_, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    close_ = InspectorChrome::sheetButton("Close", "expandedTaskEditorClose", this);
    titleRow->addWidget(close_, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    content_ = new TaskInspectorContent(220, nullptr, reachability);
    scroll_ = InspectorChrome::verticalScroll(content_, 6, this);
    column->addWidget(scroll_, 1);
    // Closing leaves every typed value to the inspector and saves nothing of its own.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* ExpandedTaskEditorSheet::hostWindow() const { return parentWidget() != nullptr ? parentWidget()->window() : nullptr; }

void ExpandedTaskEditorSheet::showEvent(QShowEvent* event) {
    QWidget* host = hostWindow();
    if (host != nullptr && host != this) {
        if (!backdrop_) {
            auto* scrim = new SheetScrim(host);
            scrim->setObjectName("expandedTaskEditorBackdrop");
            backdrop_ = scrim;
            host->installEventFilter(this);
        }
        static_cast<SheetScrim*>(backdrop_.data())->cover();
        place();
    }
    QDialog::showEvent(event);
}

void ExpandedTaskEditorSheet::hideEvent(QHideEvent* event) {
    if (backdrop_) backdrop_->hide();
    QDialog::hideEvent(event);
}

bool ExpandedTaskEditorSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hostWindow() && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible()) {
        if (backdrop_) backdrop_->setGeometry(hostWindow()->rect());
        place();
    }
    return QDialog::eventFilter(watched, event);
}

void ExpandedTaskEditorSheet::place() {
    // Centred over the window, under the page's title, which stays in view above it; on a
    // short window the sheet is shorter and its body scrolls.
    QWidget* host = hostWindow();
    if (host == nullptr) return;
    int top = sheetGap;
    if (const auto* header = host->findChild<QWidget*>("workspaceHeader"); header != nullptr && header->isVisible()) {
        top = header->mapTo(host, QPoint(0, header->height())).y() + sheetGap;
    }
    const int height = std::clamp(host->height() - top - sheetGap, std::min(leastSheetHeight, sheetHeight), sheetHeight);
    setFixedSize(sheetWidth, height);
    const int left = std::max(0, (host->width() - sheetWidth) / 2);
    move(host->mapToGlobal(QPoint(left, top)));
}

void ExpandedTaskEditorSheet::setTitle(const QString& title) {
    title_->setText(title);
    setWindowTitle(title);
}

}  // namespace dovede::app
