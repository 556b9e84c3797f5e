/*
 * Sets a progress mark and a label in one row and words the label from the reachability's current
 * state. One routine writes that label: the constructor runs it for the first text, and each later
 * report runs it again.
 */
#include "app/screens/tasks/inspector/NotifyingIndicator.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "app/platform/NetworkReachability.hpp"
#include "app/screens/tasks/inspector/ProgressMark.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/shell/NotifyingIndicatorPresentation.hpp"

namespace dovede::app {

NotifyingIndicator::NotifyingIndicator(NetworkReachability& reachability, QWidget* parent)
    : QWidget(parent), reachability_(reachability) {
    setObjectName("notifyingIndicator");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    row->addWidget(new ProgressMark(this), 0, Qt::AlignVCenter);
    label_ = KitLabels::make(QString(), Theme::font(12), Theme::inkMeta(), this);
    label_->setObjectName("notifyingIndicatorText");
    row->addWidget(label_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // With `this` as context the connection ends with the widget, so no report reaches a deleted
    // label. The reachability is held by reference and must outlive the widget.
    connect(&reachability_, &NetworkReachability::reported, this, [this] { render(); });
    render();
}

QString NotifyingIndicator::text() const { return label_->text(); }

void NotifyingIndicator::render() {
    const auto text = NotifyingIndicatorPresentation::text(reachability_.isOnline());
    // The size goes with the pointer, so the conversion needs no terminating null.
    label_->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    setAccessibleName(label_->text());
}

}  // namespace dovede::app
