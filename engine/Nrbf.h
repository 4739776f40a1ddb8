#pragma once
// One string in the MS-NRBF binary format, as a .NET binary formatter writes a lone string:
//   stream header (record 0x00, root id 1, header id -1, version 1.0),
//   object string (record 0x06, object id 1, 7-bit length prefix, UTF-8 bytes),
//   message end (record 0x0B).
#include <cstdint>
#include <string>

namespace engine {
namespace Nrbf {
std::string WriteString(const std::string& text);
// Reads back exactly that layout. On anything else returns false and sets `error` to a short
// reason ("truncated", "record 0x06 expected at byte 17", ...).
bool ReadString(const std::string& bytes, std::string& text, std::string& error);
// The length prefix alone: 7-bit groups, least significant first, high bit on all but the last.
std::string LengthPrefix(uint32_t length);
}  // namespace Nrbf
}  // namespace engine
