#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/kit/EasedAmount.hpp"
#include "app/screens/switcher/NewProjectFormDraft.hpp"
#include "app/screens/switcher/ProjectSwitcherStores.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/identity/ProjectID.hpp"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace dovede {
class RelativeTimeFormatter;
}

namespace dovede::app {

class DovedeField;
class NewProjectTileView;
class ProjectSwitcherCardView;

// The project switcher: an overlay over the window's content with one card per project
// that can be opened and a tile for a new project, driven from the keyboard (Left and
// Right, Tab and Shift+Tab step along the cards to the tile, Tab going on to the header's
// close control and round, Return or Space opens what the ring is on, Escape closes) or the pointer. While it is open the keyboard stays inside it:
// Tab goes round, focus that lands behind it comes back, and the window's shortcuts wait.
// A new one is made for every presentation, so each starts with no explicit selection and
// the form closed, or open holding the draft it is given. In the form, Return in the name
// field or on the demo tick creates, and Return or Space on Create or Cancel presses it. Confirming hands the project to `choose` (the switch waits for unsent
// shared edits elsewhere) and asks to be dismissed at once; the host answers `dismiss` by
// calling `leave`.
class ProjectSwitcherView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const ProjectID&)> choose;
        std::function<void()> dismiss;
        // Asks for a shared project named as typed (the name may be empty); without it the
        // form offers none.
        std::function<void(const std::string& name)> createShared;
    };

    ProjectSwitcherView(const ProjectSwitcherStores& stores, Actions actions, QWidget* parent,
                        std::optional<NewProjectFormDraft> form = std::nullopt);
    ~ProjectSwitcherView() override;

    // Plays the exit and deletes itself; from now on it answers nothing.
    void leave();
    bool isLeaving() const { return leaving_; }

    // What the overlay shows, for the host and tests.
    std::optional<ProjectID> effectiveSelection() const;
    // The keyboard stands on the new-project tile rather than a card.
    bool newProjectTileHasKeyboard() const { return onTile_; }
    bool isCreatingProject() const { return creating_; }
    // What the new-project form holds; none while it is closed.
    std::optional<NewProjectFormDraft> formDraft() const;
    ProjectSwitcherCardView* card(const ProjectID& projectID) const;
    std::vector<ProjectSwitcherCardView*> cards() const;
    NewProjectTileView* newProjectTile() const { return tile_; }
    QPushButton* sharedProjectButton() const { return sharedButton_; }
    QWidget* panel() const { return panel_; }
    double presence() const { return presence_.value(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    // Tab and Shift+Tab go round the overlay's own places, never to the window behind.
    bool focusNextPrevChild(bool next) override;

private:
    void buildPanel();
    void render();
    void placePanel();
    void moveSpot(int step, bool wraps);
    void revealSpot();
    void activateSpot();
    void confirmSelection();
    void choose(const ProjectID& projectID);
    void createProject();
    void openForm(const NewProjectFormDraft& draft = {});
    void closeForm();
    void dismiss();
    void takeKeyboard();
    void keyboardHere();
    void keepKeyboard(QWidget* now);
    bool overlaysMe(const QWidget* widget) const;
    QList<QWidget*> formStops() const;
    void presenceChanged();

    ProjectSwitcherStores stores_;
    Actions actions_;
    std::optional<ProjectID> selected_;
    // The keyboard is on the tile after the cards; `selected_` keeps the card it left.
    bool onTile_ = false;
    bool creating_ = false;
    bool leaving_ = false;

    std::string formatterLocale_;
    std::unique_ptr<RelativeTimeFormatter> formatter_;

    QWidget* panel_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    // Moves the row of tiles sideways by wheel and drag.
    QObject* rowScrolling_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QWidget* row_ = nullptr;
    NewProjectTileView* tile_ = nullptr;
    QWidget* form_ = nullptr;
    DovedeField* nameField_ = nullptr;
    QPushButton* createButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QCheckBox* demoToggle_ = nullptr;
    QLabel* demoNote_ = nullptr;
    QWidget* sharedRow_ = nullptr;
    QPushButton* sharedButton_ = nullptr;
    std::unordered_map<ProjectID, ProjectSwitcherCardView*> cardsByID_;
    std::vector<ProjectSwitcherCardView*> order_;

    // 0 hidden, 1 shown: the backdrop's fade, the panel's fade and scale.
    EasedAmount presence_;
    // The panel as drawn while it fades and scales.
    QPixmap panelPicture_;
    WorkspaceStoreSubscription subscription_;
    QMetaObject::Connection focusWatch_;
};

}  // namespace dovede::app
