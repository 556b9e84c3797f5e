#pragma once

#include <QLayout>
#include <QVBoxLayout>

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace dovede::app::KeyedRows {

// Keeps one row widget per key, in the order of `values`: the rows that stay are reused,
// updated and moved; new ones are made; the ones gone are removed and deleted. So a list
// that changes keeps its widgets (and their focus and typing) instead of being rebuilt.
// The rows are assumed to be the first items of `column`, in the order given. A row that
// is already where it belongs is not touched in the layout, so a list whose keys and
// order stay the same costs no relayout at all.
template <typename Row, typename Value, typename RowKey, typename ValueKey, typename Make, typename Update>
std::vector<Row*> reconcile(std::vector<Row*> current, const std::vector<Value>& values, QVBoxLayout* column,
                            RowKey rowKey, ValueKey valueKey, Make make, Update update) {
    using Key = std::decay_t<decltype(valueKey(values.front()))>;
    // Rows by key, found in one pass rather than a search per value.
    std::unordered_map<Key, std::size_t> index;
    index.reserve(current.size());
    for (std::size_t position = 0; position < current.size(); ++position) {
        if (current[position]) index.emplace(rowKey(current[position]), position);
    }
    std::vector<Row*> next;
    next.reserve(values.size());
    for (const Value& value : values) {
        Row* row = nullptr;
        if (auto found = index.find(valueKey(value)); found != index.end() && current[found->second]) {
            row = current[found->second];
            current[found->second] = nullptr;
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
    for (int position = 0; position < int(next.size()); ++position) {
        QLayoutItem* item = column->itemAt(position);
        if (item && item->widget() == next[position]) continue;
        column->removeWidget(next[position]);
        column->insertWidget(position, next[position]);
    }
    return next;
}

}  // namespace dovede::app::KeyedRows
