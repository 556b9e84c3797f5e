#pragma once

#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace dovede::app::KeyedRows {

// Keeps one row widget per key, in the order of `values`: the rows that stay are reused,
// updated and moved; new ones are made; the ones gone are removed and deleted. So a list
// that changes keeps its widgets (and their focus and typing) instead of being rebuilt.
template <typename Row, typename Value, typename RowKey, typename ValueKey, typename Make, typename Update>
std::vector<Row*> reconcile(std::vector<Row*> current, const std::vector<Value>& values, QVBoxLayout* column,
                            RowKey rowKey, ValueKey valueKey, Make make, Update update) {
    std::vector<Row*> next;
    next.reserve(values.size());
    for (const Value& value : values) {
        const auto key = valueKey(value);
        auto found = std::find_if(current.begin(), current.end(), [&](Row* row) { return row && rowKey(row) == key; });
        Row* row = nullptr;
        if (found != current.end()) {
            row = *found;
            *found = nullptr;
            update(row, value);
        } else {
            row = make(value);
        }
        next.push_back(row);
    }
    for (Row* gone : current) {
        if (!gone) continue;
        column->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    for (int index = 0; index < int(next.size()); ++index) {
        column->removeWidget(next[index]);
        column->insertWidget(index, next[index]);
    }
    return next;
}

}  // namespace dovede::app::KeyedRows
