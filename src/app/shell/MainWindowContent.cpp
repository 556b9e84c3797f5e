#include "app/shell/MainWindowContent.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <cmath>

#include "app/kit/BrandBackdrop.hpp"
#include "app/kit/keys/ReturnPress.hpp"
#include "app/screens/tour/IntroductionTourHost.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/shell/WorkspaceHeader.hpp"
#include "app/shell/sidebar/SidebarView.hpp"
#include "core/projections/shell/ShellLayout.hpp"

namespace dovede::app {

MainWindowContent::MainWindowContent(WorkspaceStore& store, AuthSessionStore* authStore, QWidget* parent)
    : QWidget(parent),
      sidebar_(new SidebarView(ScreenStores::sidebar(store, authStore), this)),
      mainView_(new MainWorkspaceView(store, this)),
      store_(store) {
    setObjectName("mainWindowContent");
    // The sidebar's buttons answer Return as Space, as the screens beside it do.
    ReturnPress::pressOnReturn(sidebar_);
    mainView_->setAuthStore(authStore);
    auto tourStores = ScreenStores::tour(store, false);
    // The name sheet's "Import a project instead" leads to Settings on its Import tab.
    tourStores.importProject = [this] { mainView_->requestSettingsTab(DovedeSettingsTab::import); };
    tour_ = new IntroductionTourHost(std::move(tourStores), this);
    // The control that brings a hidden guide back stands in the header row, the window's
    // top right, beside the header's own controls rather than over one of them.
    mainView_->header()->addTrailingControl(tour_->showGuideButton());
    connect(sidebar_, &SidebarView::projectSwitcherRequested, this, &MainWindowContent::projectSwitcherRequested);
    connect(sidebar_, &SidebarView::logOutRequested, this, &MainWindowContent::logOutRequested);
}

void MainWindowContent::refresh() {
    // The sidebar listens to the store for the fields it shows; refreshing it here too
    // would re-read its counts on every change the window hears.
    mainView_->refresh();
    tour_->refresh();
}

void MainWindowContent::takeKeyboard() { mainView_->takeKeyboard(); }

void MainWindowContent::setReduceMotion(bool reduceMotion) {
    tour_->setScheduler(reduceMotion ? nullptr : &store_.scheduler());
}

void MainWindowContent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BrandBackdrop::paint(painter, QRectF(rect()));
}

void MainWindowContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeShell();
}

void MainWindowContent::placeShell() {
    const auto frame = ShellLayout::frame(width(), height());
    const auto px = [](double value) { return static_cast<int>(std::lround(value)); };
    sidebar_->setGeometry(px(frame.x), px(frame.y), px(frame.sidebarWidth), px(frame.height));
    // The main pane starts a little lower than the sidebar's edge so its header lines up
    // with the sidebar's first line.
    mainView_->setGeometry(px(frame.mainX), px(frame.y + 18), px(frame.mainWidth), std::max(px(frame.height) - 18, 0));
}

}  // namespace dovede::app
