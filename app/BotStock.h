#pragma once
// What the bots have of the in-level boosters when a game starts: nothing, what a new save holds
// (a fresh player's stock), or a stated number of each.
#include <optional>
#include <string>

struct BotStock {
    enum class Kind { NONE, FRESH, EACH };
    Kind kind = Kind::FRESH;
    int each = 0;  // with EACH

    static BotStock Each(int amount) { return {Kind::EACH, amount}; }
    // "none", "fresh" or the number of each, as --stock takes it and the lab's lines say it.
    std::string Name() const;
    // "none", "fresh" or a whole number from 0 to kMostEach; nothing (and `error`) otherwise.
    static std::optional<BotStock> Parse(const std::string& text, std::string& error);
    static constexpr int kMostEach = 999;

    bool operator==(const BotStock&) const = default;
};
