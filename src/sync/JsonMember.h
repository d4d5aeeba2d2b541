#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel::sync {

// The value of member `key` of the JSON object `object`, as the text stands there (a null
// QByteArray when the object has no such member). Only for text already read as a valid
// JSON object: what the chain's hashes are made of must be the bytes sent, not a copy made
// again from parsed values, which would order the keys and write the numbers differently.
QByteArray memberText(QByteArrayView object, QByteArrayView key);

} // namespace quorvel::sync
