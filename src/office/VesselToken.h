#pragma once

#include <QByteArray>

// A vessel's token: 32 random bytes from the system's secure generator, given to the ship
// once as base64url text. The office keeps only its SHA-256: a token of 256 random bits
// cannot be guessed, so a slow password hash would add nothing but cost per request, and a
// plain hash can be looked up by index.
namespace office {

QByteArray newVesselToken();
QByteArray tokenHash(const QByteArray& token);

} // namespace office
