#include "DosDateTime.h"

#include <chrono>

namespace quorvel::backup {

namespace fs = std::filesystem;

std::int32_t toDosDateTime(std::time_t time) {
    std::tm local{};
    if (!localtime_r(&time, &local))
        return 0;
    int year = local.tm_year + 1900;
    if (year < 1980)
        return (1 << 5 | 1) << 16; // 1980-01-01 00:00:00
    if (year > 2107) {
        year = 2107;
        local = std::tm{};
        local.tm_mon = 11;
        local.tm_mday = 31;
        local.tm_hour = 23;
        local.tm_min = 59;
        local.tm_sec = 59;
    }
    // Example: 2024-03-15 14:30:09 packs the date as 44<<9 | 3<<5 | 15 and the time as 14<<11 |
    // 30<<5 | 4, so the odd second is lost. A year past 2107 was set to 2107-12-31 23:59:59 above,
    // which is stored as 23:59:58.
    const std::uint32_t date = std::uint32_t(year - 1980) << 9 |
                               std::uint32_t(local.tm_mon + 1) << 5 | std::uint32_t(local.tm_mday);
    const std::uint32_t timeOfDay = std::uint32_t(local.tm_hour) << 11 |
                                    std::uint32_t(local.tm_min) << 5 |
                                    std::uint32_t(local.tm_sec / 2);
    return static_cast<std::int32_t>(date << 16 | timeOfDay);
}

std::time_t fromDosDateTime(std::int32_t dosDateTime) {
    // A year field above 63 sets the top bit and makes the value negative, so it is unpacked as
    // unsigned.
    const auto u = static_cast<std::uint32_t>(dosDateTime);
    std::tm local{};
    local.tm_year = int(u >> 25) + 80;
    local.tm_mon = int(u >> 21 & 0x0f) - 1;
    local.tm_mday = int(u >> 16 & 0x1f);
    local.tm_hour = int(u >> 11 & 0x1f);
    local.tm_min = int(u >> 5 & 0x3f);
    local.tm_sec = int(u & 0x1f) * 2;
    // With -1, mktime decides whether daylight saving applies to that local time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::optional<std::int32_t> fileDosDateTime(const fs::path& path) {
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
    const auto sys = std::chrono::file_clock::to_sys(written);
    return toDosDateTime(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys)));
}

bool setFileDosDateTime(const fs::path& path, std::int32_t dosDateTime) {
    const auto sys = std::chrono::system_clock::from_time_t(fromDosDateTime(dosDateTime));
    std::error_code error;
    fs::last_write_time(path, std::chrono::file_clock::from_sys(sys), error);
    return !error;
}

} // namespace quorvel::backup
