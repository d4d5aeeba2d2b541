#pragma once

#include <QString>
#include <optional>

// A new password, read from standard input: at a terminal asked twice without echo, else
// the first line. Never from the command line, where other users of the machine see it.
std::optional<QString> readNewPassword(QString* problem);
