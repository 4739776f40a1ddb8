#pragma once
// The pieces a run search has counted: board order -> piece, enumerated in the order they were
// added. Where a breaker lands depends on that order. Runs are short, so a flat list beats a map,
// and a run through one cell of the largest board (a row and a column) fits without the heap.
#include <array>
#include <utility>
#include <vector>

class Item;

class CountedNodes {
public:
    using Entry = std::pair<int, Item*>;

    bool Contains(const Item* piece) const {
        for (size_t k = 0; k < count_; ++k)
            if (At(k).second == piece) return true;
        return false;
    }
    void Add(int order, Item* piece) {
        if (count_ < kInline) inline_[count_] = {order, piece};
        else more_.emplace_back(order, piece);
        ++count_;
    }
    size_t Count() const { return count_; }
    void Clear() {
        count_ = 0;
        more_.clear();
    }
    const Entry& At(size_t k) const { return k < kInline ? inline_[k] : more_[k - kInline]; }
    // The pieces in insertion order.
    std::vector<Item*> Values() const {
        std::vector<Item*> out;
        out.reserve(count_);
        for (size_t k = 0; k < count_; ++k) out.push_back(At(k).second);
        return out;
    }

private:
    static constexpr size_t kInline = 20;
    std::array<Entry, kInline> inline_{};
    std::vector<Entry> more_;
    size_t count_ = 0;
};
