#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "app/screens/vizaduze/VizaduzeStores.hpp"
#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/momentum/MomentumWorldModelRequestKey.hpp"
#include "core/projections/vizaduze/MomentumTab.hpp"
#include "core/support/concurrency/TaskScope.hpp"

class QScrollArea;
class QVBoxLayout;

namespace dovede {
class ZonedCalendar;
}

namespace dovede::app {

class FlowRibbonCard;
class MomentumStatusLineView;
class MomentumTabBar;
class StoreBridge;
class WaitingOnCard;

// The Vizaduze section: the status line about the workspace's momentum answer, the tab
// bar, and the chosen tab (tasks blocking the viewer, tasks the viewer blocks, team
// pressure, the viewer's own time away). It owns only the chosen tab and range; everything shown is read from the
// momentum store at each render. While shown it keeps one refresh of the server's answer
// running for the open shared project, started again when that project changes.
class VizaduzeScreen final : public QWidget {
    Q_OBJECT

public:
    explicit VizaduzeScreen(const VizaduzeStores& stores, QWidget* parent = nullptr);
    ~VizaduzeScreen() override;

    MomentumTab selectedTab() const { return tab_; }
    MomentumTimeRange selectedRange() const { return range_; }
    void chooseTab(MomentumTab tab);
    void chooseRange(MomentumTimeRange range);
    bool isCompact() const { return compact_; }
    // How many refreshes of the server's answer this screen has started.
    int refreshCount() const { return refreshes_; }
    int renderCount() const { return renders_; }

    MomentumStatusLineView* statusLine() const { return status_; }
    MomentumTabBar* tabBar() const { return tabBar_; }
    // The selected tab's content, rebuilt at every render.
    QWidget* tabContent() const { return tabContent_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void storeChanged();
    void restartRefreshIfMoved();
    void render();
    void addTabBar(MomentumTabBar* tabBar, QVBoxLayout* column, QWidget* body);
    // Shows the selected tab for the selected range: the content built for that range since
    // the last render when there is one (the model is unchanged until the next render).
    void showRange();
    QWidget* blockingYouTab(QWidget* parent);
    QWidget* youreBlockingTab(QWidget* parent);
    // The Away tab, kept across renders while it stays chosen: it holds the user's edits.
    QWidget* awayTab(QWidget* parent);
    const ZonedCalendar& calendar();

    VizaduzeStores stores_;
    StoreBridge* bridge_;
    MomentumTab tab_ = MomentumTab::tasksBlockingYou;
    MomentumTimeRange range_ = MomentumTimeRange::sevenDays;
    bool compact_ = false;
    int refreshes_ = 0;
    int renders_ = 0;
    std::optional<std::optional<MomentumWorldModelRequestKey>> refreshedFor_;
    std::unique_ptr<ZonedCalendar> calendar_;

    QScrollArea* scroll_;
    QWidget* page_;
    QWidget* body_ = nullptr;
    MomentumStatusLineView* status_ = nullptr;
    MomentumTabBar* tabBar_ = nullptr;
    QWidget* tabContent_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    bool governedShown_ = false;
    // The blocking tabs' contents built since the last render, by tab and range; children
    // of the body, so they go with it.
    std::map<std::pair<MomentumTab, MomentumTimeRange>, QWidget*> rangeContents_;
    // Goes with the body it was last placed in once another tab is chosen.
    QPointer<QWidget> awayTab_;
    // Last, so no refresh outlives the screen.
    TaskScope tasks_;
};

}  // namespace dovede::app
