#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "app/shell/sidebar/SidebarStores.hpp"

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;


namespace dovede::app {

class EditableProjectTitle;
class SidebarItem;
class StoreBridge;

// The signed-in window's left column: the project's name, the sections with their
// badges and the account row. It keeps nothing of its own: every change redraws from
// the stores, and every action goes through them or through the window.
class SidebarView : public QWidget {
    Q_OBJECT

public:
    explicit SidebarView(const SidebarStores& stores, QWidget* parent = nullptr);
    ~SidebarView() override;

    const std::vector<SidebarItem*>& items() const { return items_; }
    EditableProjectTitle* projectTitle() const { return title_; }
    void refresh();
    // The desktop's reduce-motion setting: the rows then change their look at once.
    void setReduceMotion(bool reduceMotion);

Q_SIGNALS:
    // The window handles both, as it does the menu's Switch Project and Log Out.
    void projectSwitcherRequested();
    void logOutRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBrand();
    void buildSections();
    void buildAccountRow();

    SidebarStores stores_;
    StoreBridge* bridge_;
    std::shared_ptr<void> authSubscription_;
    QVBoxLayout* layout_;
    EditableProjectTitle* title_;
    std::vector<SidebarItem*> items_;
    QPushButton* accountButton_;
    QLabel* accountName_;
    QLabel* projectKind_;
    QToolButton* logOutButton_;
};

}  // namespace dovede::app
