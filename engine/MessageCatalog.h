#pragma once
// A compiled message catalog (the .mo files msgfmt writes from po/<lang>.po), read by the game
// itself so that every build, the browser's included, shows the same translations.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class MessageCatalog {
public:
    // Reads `file`; on failure says why in `error` and keeps the catalog empty. A catalog is
    // outside data: every count and offset is checked against the file's size before it is used.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool Parse(std::string_view bytes, std::string& error);

    // The translation of `text`, or nullptr when the catalog has none (or an empty one).
    const std::string* Find(const std::string& text) const;
    size_t size() const { return messages_.size(); }
    bool empty() const { return messages_.empty(); }

private:
    std::unordered_map<std::string, std::string> messages_;
};

}  // namespace engine
