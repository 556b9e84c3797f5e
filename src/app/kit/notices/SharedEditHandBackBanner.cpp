/*
 * Shows a column of notice views that follows a list of hand-backs, matched by `handBackID`. Each
 * call to `setNotices` reconciles the views with the list and hides the banner when nothing is
 * left. The views' requests to dismiss or to add to a thread are passed on as the banner's own
 * signals; the banner removes no notice itself, so one goes away only when a later list lacks it.
 */
#include "app/kit/notices/SharedEditHandBackBanner.hpp"

#include <QVBoxLayout>

#include "app/kit/layout/KeyedRows.hpp"
#include "app/kit/notices/SharedEditHandBackNoticeView.hpp"

namespace dovede::app {

SharedEditHandBackBanner::SharedEditHandBackBanner(QWidget* parent) : QWidget(parent) {
    setObjectName("sharedEditHandBackBanner");
    setAccessibleName("Edits that were not saved");
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    setVisible(false);
}

void SharedEditHandBackBanner::setNotices(const std::vector<SharedEditHandBackNotice>& notices) {
    views_ = KeyedRows::reconcile<SharedEditHandBackNoticeView>(
        views_, notices, column_, [](const SharedEditHandBackNoticeView* view) { return view->notice().handBackID; },
        [](const SharedEditHandBackNotice& notice) { return notice.handBackID; },
        [this](const SharedEditHandBackNotice& notice) {
            auto* view = new SharedEditHandBackNoticeView(notice, this);
            // Connected once, when the view is made: a view that is kept for the same ID must not
            // be connected again, or one click would be passed on twice.
            connect(view, &SharedEditHandBackNoticeView::dismissRequested, this,
                    &SharedEditHandBackBanner::dismissRequested);
            connect(view, &SharedEditHandBackNoticeView::addToThreadRequested, this,
                    &SharedEditHandBackBanner::addToThreadRequested);
            return view;
        },
        [](SharedEditHandBackNoticeView* view, const SharedEditHandBackNotice& notice) {
            // An unchanged notice is skipped, so its labels are not set again.
            if (view->notice() != notice) view->setNotice(notice);
        });
    setVisible(!views_.empty());
}

std::vector<SharedEditHandBackNoticeView*> SharedEditHandBackBanner::noticeViews() const { return views_; }

}  // namespace dovede::app
