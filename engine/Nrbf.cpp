/*
 * Turns one string into a fixed-layout byte message and back. WriteString appends the parts in
 * order through PutInt32 and LengthPrefix; ReadString goes through the same layout by byte offset
 * and stops at the first mismatch with a reason. The two must change together, because the reader
 * accepts only the header values the writer puts out.
 */
#include "engine/Nrbf.h"

#include <cstdio>

namespace engine {
namespace Nrbf {
namespace {
constexpr unsigned char kHeader = 0x00;
constexpr unsigned char kObjectString = 0x06;
constexpr unsigned char kMessageEnd = 0x0B;

// Shifting an unsigned copy puts the low byte first on any host; -1 becomes four 0xFF bytes.
void PutInt32(std::string& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}

// The caller must make sure that at + 3 lies inside `in`.
int32_t GetInt32(const std::string& in, size_t at) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + k])) << (8 * k);
    return static_cast<int32_t>(u);
}

std::string Hex(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFFu);
    return buf;
}
}  // namespace

std::string LengthPrefix(uint32_t length) {
    std::string out;
    // The test comes last so that length 0 still gives one byte. 300 gives 0xAC 0x02.
    do {
        unsigned char group = length & 0x7F;
        length >>= 7;
        if (length) group |= 0x80;
        out.push_back(static_cast<char>(group));
    } while (length);
    return out;
}

std::string WriteString(const std::string& text) {
    std::string out;
    // 28 is 22 bytes before the prefix, at most 5 of prefix and 1 end byte.
    out.reserve(text.size() + 28);
    out.push_back(static_cast<char>(kHeader));
    PutInt32(out, 1);   // root object id
    PutInt32(out, -1);  // header id
    PutInt32(out, 1);   // major version
    PutInt32(out, 0);   // minor version
    out.push_back(static_cast<char>(kObjectString));
    PutInt32(out, 1);   // object id
    out += LengthPrefix(static_cast<uint32_t>(text.size()));
    out += text;
    out.push_back(static_cast<char>(kMessageEnd));
    return out;
}

bool ReadString(const std::string& bytes, std::string& text, std::string& error) {
    auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    // An empty string takes 24 bytes, so the fixed offsets read below are all in range.
    if (bytes.size() < 24) {
        error = "truncated (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (byte(0) != kHeader) {
        error = "stream header expected at byte 0, found " + Hex(byte(0));
        return false;
    }
    if (GetInt32(bytes, 1) != 1 || GetInt32(bytes, 5) != -1 || GetInt32(bytes, 9) != 1 || GetInt32(bytes, 13) != 0) {
        error = "unexpected stream header";
        return false;
    }
    if (byte(17) != kObjectString) {
        error = "string record expected at byte 17, found " + Hex(byte(17));
        return false;
    }
    // bytes 18..21: the object id, any value
    size_t at = 22;
    // Five groups carry up to 35 bits; 64 bits keep them all for the range check.
    uint64_t length = 0;
    for (int group = 0;; ++group) {
        if (group == 5) {
            error = "length prefix longer than 5 bytes";
            return false;
        }
        if (at >= bytes.size()) {
            error = "truncated in the length prefix";
            return false;
        }
        unsigned char b = byte(at++);
        length |= static_cast<uint64_t>(b & 0x7F) << (7 * group);
        if (!(b & 0x80)) break;
    }
    if (length > 0x7FFFFFFFu) {
        error = "string length out of range";
        return false;
    }
    // The extra 1 is the message end byte, which keeps byte(end) in range.
    if (bytes.size() - at < length + 1) {
        error = "truncated: the string needs " + std::to_string(length) + " bytes, " +
                std::to_string(bytes.size() - at) + " are left";
        return false;
    }
    size_t end = at + static_cast<size_t>(length);
    if (byte(end) != kMessageEnd) {
        error = "message end expected at byte " + std::to_string(end) + ", found " + Hex(byte(end));
        return false;
    }
    if (end + 1 != bytes.size()) {
        error = std::to_string(bytes.size() - end - 1) + " bytes after the message end";
        return false;
    }
    // Assigned after the last check, so a failed read leaves `text` untouched.
    text.assign(bytes, at, static_cast<size_t>(length));
    return true;
}

}  // namespace Nrbf
}  // namespace engine
