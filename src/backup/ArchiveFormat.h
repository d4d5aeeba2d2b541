#pragma once

// Fixed values and little-endian integer coding of the archive layout.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvel::backup {

// Largest piece of a file that one chunk holds, and the most a chunk may occupy.
inline constexpr std::size_t kChunkSize = 16384;
// A volume takes no further chunk once it is this close to MaxSize.
inline constexpr std::int64_t kVolumeReserve = 16484;
inline constexpr std::int32_t kDefaultMaxSize = 1474560;
// The volume number in a switch entry has three digits.
inline constexpr int kMaxVolumes = 999;
// Stored names are paths; anything longer than the longest path a system allows is damage.
inline constexpr std::int32_t kMaxNameLen = 32767;

inline constexpr std::array<unsigned char, 4> kDataMarker = {0x45, 0x43, 0x32, 0x00};
inline constexpr std::string_view kFileListName = "FILE:LIST";
inline constexpr std::string_view kVolumeSwitchPrefix = "NEXT:DISK";
inline constexpr std::size_t kVolumeSwitchNameLen = 12;
inline constexpr std::string_view kVersion = "5.00";

inline void putInt32(unsigned char* out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    out[0] = static_cast<unsigned char>(u);
    out[1] = static_cast<unsigned char>(u >> 8);
    out[2] = static_cast<unsigned char>(u >> 16);
    out[3] = static_cast<unsigned char>(u >> 24);
}

inline std::int32_t getInt32(const unsigned char* in) {
    const std::uint32_t u = std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 |
                            std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24;
    return static_cast<std::int32_t>(u);
}

} // namespace quorvel::backup
