#pragma once

#include <QLayout>
#include <QVBoxLayout>

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace dovede::app::KeyedRows {

// What becomes of a row whose key is gone.
enum class Leftovers {
    // Removed and deleted: the row holds something of its own that another value must not
    // inherit.
    remove,
    // Handed, through `update`, to a value no row has, in order, before any row is made:
    // for rows that `update` sets whole, where a list given new keys (a blank row made
    // again for every task shown) would otherwise cost a new widget each time.
    reuse,
};

// Keeps one row widget per key, in the order of `values`: the rows that stay are reused,
// updated and moved; new ones are made; the ones gone are removed and deleted, or reused
// for the new values (`Leftovers::reuse`). So a list that changes keeps its widgets (and
// their focus and typing) instead of being rebuilt.
// The rows are assumed to be the first items of `column`, in the order given. A row that
// is already where it belongs is not touched in the layout, so a list whose keys and
// order stay the same costs no relayout at all.
template <typename Row, typename Value, typename RowKey, typename ValueKey, typename Make, typename Update>
std::vector<Row*> reconcile(std::vector<Row*> current, const std::vector<Value>& values, QVBoxLayout* column,
                            RowKey rowKey, ValueKey valueKey, Make make, Update update,
                            Leftovers leftovers = Leftovers::remove) {
    using Key = std::decay_t<decltype(valueKey(values.front()))>;
    // Rows by key, found in one pass rather than a search per value.
    std::unordered_map<Key, std::size_t> index;
    index.reserve(current.size());
    for (std::size_t position = 0; position < current.size(); ++position) {
        if (current[position]) index.emplace(rowKey(current[position]), position);
    }
    std::vector<Row*> next(values.size(), nullptr);
    for (std::size_t at = 0; at < values.size(); ++at) {
        if (auto found = index.find(valueKey(values[at])); found != index.end() && current[found->second]) {
            next[at] = current[found->second];
            current[found->second] = nullptr;
            update(next[at], values[at]);
        }
    }
    // The rows no value kept, in their order, for the values no row has.
    std::size_t spare = 0;
    const auto takeSpare = [&]() -> Row* {
        if (leftovers != Leftovers::reuse) return nullptr;
        while (spare < current.size() && !current[spare]) ++spare;
        if (spare == current.size()) return nullptr;
        Row* row = current[spare];
        current[spare] = nullptr;
        return row;
    };
    for (std::size_t at = 0; at < values.size(); ++at) {
        if (next[at]) continue;
        if (Row* row = takeSpare()) {
            update(row, values[at]);
            next[at] = row;
        } else {
            next[at] = make(values[at]);
        }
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
