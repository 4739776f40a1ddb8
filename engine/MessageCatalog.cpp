/*
 * Reads a compiled message catalog into a table from original text to translation. Load fetches
 * the file's bytes and Parse checks the header, then walks two parallel tables in which entry i of
 * one translates entry i of the other. Each read goes through Reader, which checks bounds and
 * handles byte order. A failed load leaves the catalog empty, so Find then returns nullptr for
 * every text.
 */
#include "engine/MessageCatalog.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr uint32_t kMagic = 0x950412de;
// The same four bytes in reverse order, as seen when the file was written with the other byte
// order.
constexpr uint32_t kMagicSwapped = 0xde120495;

struct Reader {
    std::string_view bytes;
    bool swapped = false;

    bool Word(size_t at, uint32_t& out) const {
        // The position is checked first because the unsigned subtraction would wrap if it lay past
        // the end. With 20 bytes, 16 is the last position that passes.
        if (at > bytes.size() || bytes.size() - at < 4) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        out = swapped ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                      : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        return true;
    }
    // The string described by the (length, offset) pair at `entry` of a table.
    bool String(size_t entry, std::string_view& out) const {
        uint32_t length = 0, offset = 0;
        if (!Word(entry, length) || !Word(entry + 4, offset)) return false;
        // Comparing the length with what remains avoids adding two 32-bit values, whose sum could
        // wrap and pass the test.
        if (offset > bytes.size() || bytes.size() - offset < length) return false;
        out = bytes.substr(offset, length);
        return true;
    }
};

}  // namespace

bool MessageCatalog::Load(const std::filesystem::path& file, std::string& error) {
    messages_.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!Parse(bytes.str(), error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool MessageCatalog::Parse(std::string_view bytes, std::string& error) {
    messages_.clear();
    Reader r{bytes};
    uint32_t magic = 0, revision = 0, count = 0, originals = 0, translations = 0;
    if (!r.Word(0, magic) || (magic != kMagic && magic != kMagicSwapped)) {
        error = "not a compiled message catalog";
        return false;
    }
    // Must be set before any further Word call; the magic number itself was read unswapped.
    r.swapped = magic == kMagicSwapped;
    if (!r.Word(4, revision) || !r.Word(8, count) || !r.Word(12, originals) || !r.Word(16, translations)) {
        error = "the catalog's header is cut short";
        return false;
    }
    // Only the upper 16 bits count: 0 and 1 are accepted there, whatever the lower half holds.
    if (revision >> 16 > 1) {
        error = "a catalog revision this game cannot read";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!r.String(originals + size_t{i} * 8, original) || !r.String(translations + size_t{i} * 8, translation)) {
            // Drops the messages already stored, so a damaged catalog is not used in part.
            messages_.clear();
            error = "message " + std::to_string(i) + " lies outside the catalog";
            return false;
        }
        // The header (an empty text) and texts left untranslated show as written. Plural forms
        // come after a NUL; the game has none, so only the first form is kept.
        original = original.substr(0, original.find('\0'));
        translation = translation.substr(0, translation.find('\0'));
        if (original.empty() || translation.empty()) continue;
        messages_.emplace(original, translation);
    }
    return true;
}

const std::string* MessageCatalog::Find(const std::string& text) const {
    auto it = messages_.find(text);
    // The pointer leads into the table and is no longer valid after the next Load or Parse, which
    // clear it.
    return it == messages_.end() ? nullptr : &it->second;
}

}  // namespace engine
