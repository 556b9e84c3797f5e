#pragma once

#include <QWidget>

namespace dovede {
class UserDefaultsStoring;
}

namespace dovede::app {

class SettingsToggleRow;

// The General tab: the board's done-column celebration, a user default the work surface
// reads. (The projects' export to Yondel joins it once the store can run that export.)
class GeneralPane : public QWidget {
    Q_OBJECT

public:
    // Without user defaults the switch shows the default and keeps nothing.
    explicit GeneralPane(UserDefaultsStoring* defaults, QWidget* parent = nullptr);

    SettingsToggleRow* celebrationRow() const { return celebration_; }

private:
    UserDefaultsStoring* defaults_;
    SettingsToggleRow* celebration_;
};

}  // namespace dovede::app
