#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/screens/tasks/inspector/InspectorChrome.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/kit/KitLabels.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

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

void ExpandedTaskEditorSheet::setTitle(const QString& title) {
    title_->setText(title);
    setWindowTitle(title);
}

}  // namespace dovede::app
