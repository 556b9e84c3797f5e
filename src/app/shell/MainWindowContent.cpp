#include "app/shell/MainWindowContent.hpp"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "app/shell/BrandBackdrop.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/views/kit/Theme.hpp"
#include "core/projections/ShellLayout.hpp"

namespace dovede::app {

namespace {

// Keeps the sidebar's place until the sidebar itself is built: a translucent panel.
class SidebarPanel : public QWidget {
public:
    explicit SidebarPanel(QWidget* parent) : QWidget(parent) {
        setObjectName("sidebarPlaceholder");
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 22, 20, 20);
        auto* name = new QLabel("Dovede", this);
        name->setObjectName("productNameLabel");
        name->setTextFormat(Qt::PlainText);
        name->setFont(Theme::font(17, QFont::DemiBold));
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, Theme::ink());
        name->setPalette(palette);
        layout->addWidget(name);
        layout->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 22, 22);
        painter.fillPath(shape, Theme::color(DovedeColor::card, 0.55));
        painter.setPen(QPen(Theme::whiteStroke(0.7), 1));
        painter.drawPath(shape);
    }
};

}  // namespace

MainWindowContent::MainWindowContent(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), sidebar_(new SidebarPanel(this)), mainView_(new MainWorkspaceView(store, this)) {
    setObjectName("mainWindowContent");
}

void MainWindowContent::refresh() { mainView_->refresh(); }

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
