#pragma once

// File times as DOS date-times in local time: date in the high 16 bits, time (two-second
// steps) in the low 16 bits.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>

namespace quorvel::backup {

// Times outside 1980..2107 are clamped to the nearest time the format can hold.
std::int32_t toDosDateTime(std::time_t time);
std::time_t fromDosDateTime(std::int32_t dosDateTime);

std::optional<std::int32_t> fileDosDateTime(const std::filesystem::path& path);
bool setFileDosDateTime(const std::filesystem::path& path, std::int32_t dosDateTime);

} // namespace quorvel::backup
