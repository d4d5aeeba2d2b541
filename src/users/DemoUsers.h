#pragma once

// The users of the demo vessel that comes with the program (quorvel-generate --crew writes
// them), so that the program can tell a newcomer how to sign in to it.
namespace users::demo {

inline constexpr char kChiefEngineer[] = "Kari Nordmann";
inline constexpr char kEngineer[] = "Ola Hansen";
inline constexpr char kPassword[] = "quorvel-demo";

} // namespace users::demo
