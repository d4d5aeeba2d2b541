#pragma once

#include "data/Result.h"

#include <QString>
#include <optional>

// Passwords are kept only as Argon2id hashes (libsodium's crypto_pwhash_str with its
// interactive limits); the clear text lives no longer than the call that hashes or checks it.
namespace users {

inline constexpr int kMinimumPasswordLength = 8;

// Why `password` cannot be used, or nothing when it can.
std::optional<QString> passwordProblem(const QString& password);

// The stored form of `password`: "$argon2id$..." with its own random salt.
Result<QString> hashPassword(const QString& password);

// Whether `password` matches `stored`. A stored text that is no Argon2id hash never matches.
bool passwordMatches(const QString& password, const QString& stored);

// Whether `stored` has the form of a hash this program writes.
bool isPasswordHash(const QString& stored);

} // namespace users
