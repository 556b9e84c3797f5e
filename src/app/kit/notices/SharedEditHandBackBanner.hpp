#pragma once

#include <QWidget>

#include <vector>

#include "core/models/sync/SharedEditHandBackNotice.hpp"

class QVBoxLayout;

namespace dovede::app {

class SharedEditHandBackNoticeView;

// The shared edits the store handed back, one notice each, in the store's order. Takes no
// space while there are none. Notices are kept per hand-back and updated in place.
class SharedEditHandBackBanner : public QWidget {
    Q_OBJECT
public:
    explicit SharedEditHandBackBanner(QWidget* parent = nullptr);
    void setNotices(const std::vector<SharedEditHandBackNotice>& notices);
    std::vector<SharedEditHandBackNoticeView*> noticeViews() const;

Q_SIGNALS:
    void dismissRequested(qint64 handBackID);
    void addToThreadRequested(qint64 handBackID);

private:
    QVBoxLayout* column_;
    std::vector<SharedEditHandBackNoticeView*> views_;
};

}  // namespace dovede::app
