#pragma once

#include <QWidget>

#include <functional>

#include "core/importing/settings/ImportSettingsStateProjection.hpp"

class QBoxLayout;
class QLabel;
class QPushButton;

namespace dovede::app {

// The end of an import: one line per destination, the summary when there is none, and the
// way to start another.
class ImportResultView : public QWidget {
    Q_OBJECT

public:
    explicit ImportResultView(std::function<void()> importAnother, QWidget* parent = nullptr);

    void update(const ImportSettingsStateProjection& projection);

    QPushButton* importAnotherButton() const { return another_; }
    QLabel* emptyDetail() const { return empty_; }
    QWidget* rows() const;

private:
    QBoxLayout* rows_;
    QLabel* empty_;
    QPushButton* another_;
};

}  // namespace dovede::app
