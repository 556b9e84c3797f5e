#include "app/screens/sync/SyncStatusSheet.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/sync/SyncStatusPanel.hpp"

namespace dovede::app {

SyncStatusSheet::SyncStatusSheet(const SyncStatusStores& stores, std::optional<std::string> accountEmail,
                                 std::string deviceNoun, QWidget* parent)
    : KitSheet(parent),
      panel_(new SyncStatusPanel(stores, std::move(accountEmail), std::move(deviceNoun), this)),
      done_(new QPushButton("Done", this)) {
    setObjectName("syncStatusSheet");
    setAccessibleName("Sync status");
    setWindowTitle("Sync status");
    setFixedWidth(sheetWidth);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::canvas());
    setPalette(colours);

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(24, 22, 24, 24);
    column->setSpacing(16);
    column->addWidget(panel_);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    done_->setObjectName("syncStatusSheetDone");
    done_->setFont(Theme::font(13, QFont::DemiBold));
    InspectorButtons::dressProminent(done_);
    buttons->addWidget(done_);
    column->addLayout(buttons);
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

void SyncStatusSheet::refresh() {
    panel_->refresh();
    // Rows come and go and values wrap anew: the sheet keeps its width and fits its
    // height, measured afresh through every nested widget and layout (each keeps its last
    // answer until told that its content changed).
    for (auto* nested : findChildren<QWidget*>()) nested->updateGeometry();
    for (auto* nested : findChildren<QLayout*>()) nested->invalidate();
    layout()->invalidate();
    resize(sheetWidth, layout()->heightForWidth(sheetWidth));
}

}  // namespace dovede::app
