/*
 * Name and Parse share the same three spellings, so a setting written by one can be read by the
 * other.
 */
#include "app/BotStock.h"

#include <charconv>

std::string BotStock::Name() const {
    switch (kind) {
        case Kind::NONE: return "none";
        case Kind::FRESH: return "fresh";
        case Kind::EACH: break;
    }
    return std::to_string(each);
}

std::optional<BotStock> BotStock::Parse(const std::string& text, std::string& error) {
    if (text == "none") return BotStock{Kind::NONE, 0};
    if (text == "fresh") return BotStock{};
    int amount = -1;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, amount);
    // from_chars stops at the first character that does not fit, so "12x" leaves p short of end
    // and is refused; "1000" parses but exceeds kMostEach.
    if (text.empty() || ec != std::errc() || p != end || amount < 0 || amount > kMostEach) {
        error = "--stock needs none, fresh or a number of each booster from 0 to " + std::to_string(kMostEach) +
                ", not \"" + text + "\"";
        return std::nullopt;
    }
    return Each(amount);
}
