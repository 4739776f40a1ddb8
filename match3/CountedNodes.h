#pragma once
// The pieces a run search has counted: board order -> piece, enumerated in the order they were
// added. Where a breaker lands depends on that order. Runs are short, so a flat list beats a map.
#include <utility>
#include <vector>

class Item;

class CountedNodes {
public:
    bool Contains(const Item* piece) const {
        for (const auto& entry : entries_)
            if (entry.second == piece) return true;
        return false;
    }
    void Add(int order, Item* piece) { entries_.emplace_back(order, piece); }
    size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }
    const std::vector<std::pair<int, Item*>>& Entries() const { return entries_; }
    // The pieces in insertion order.
    std::vector<Item*> Values() const {
        std::vector<Item*> out;
        out.reserve(entries_.size());
        for (const auto& entry : entries_) out.push_back(entry.second);
        return out;
    }

private:
    std::vector<std::pair<int, Item*>> entries_;
};
