#pragma once

#include <QWidget>

namespace dovede {
class UserDefaultsStoring;
}

namespace dovede::app {

class SettingsToggleRow;

// The General tab: the board's done-column celebration, a user default the work surface
// reads, and the groups the shell adds under it (the export's "Data").
class GeneralPane : public QWidget {
    Q_OBJECT

public:
    // Without user defaults the switch shows the default and keeps nothing.
    explicit GeneralPane(UserDefaultsStoring* defaults, QWidget* parent = nullptr);

    SettingsToggleRow* celebrationRow() const { return celebration_; }
    // Adds a group under the Board group (the shell adds the export's Data group).
    void addGroup(QWidget* group);

private:
    UserDefaultsStoring* defaults_;
    SettingsToggleRow* celebration_;
};

}  // namespace dovede::app
