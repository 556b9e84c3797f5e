#pragma once

#include <QToolButton>

#include <string>
#include <vector>

class QMenu;

namespace dovede::app {

// The person symbol beside a name field that opens a menu of matching members; absent
// altogether when no name matches.
class PeopleSuggestMenu : public QToolButton {
    Q_OBJECT
public:
    explicit PeopleSuggestMenu(QWidget* parent = nullptr);
    void setNames(const std::vector<std::string>& names);
    QStringList names() const;
    QMenu* namesMenu() const { return menu_; }

Q_SIGNALS:
    void nameChosen(const QString& name);

private:
    QMenu* menu_;
    std::vector<std::string> names_;
};

}  // namespace dovede::app
