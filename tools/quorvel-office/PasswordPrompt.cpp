/*
 * Reads a new password from standard input. When the input is not a terminal, readNewPassword
 * takes one line from readLine. At a terminal it prompts twice through askHidden, which turns echo
 * off around readLine, and it accepts the password only when both answers match.
 */
#include "PasswordPrompt.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

std::optional<QString> readLine() {
    std::string line;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line.push_back(char(c));
    // Only end of input with nothing read gives no value; an empty line is a password, and a last
    // line without a newline still counts.
    if (c == EOF && line.empty())
        return std::nullopt;
    // Drops a trailing carriage return, so a line ended by CR LF reads the same as one ended by
    // LF.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

std::optional<QString> askHidden(const char* prompt) {
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::optional<QString> line = readLine();
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
    return line;
}

} // namespace

std::optional<QString> readNewPassword(QString* problem) {
    if (!isatty(STDIN_FILENO)) {
        std::optional<QString> line = readLine();
        if (!line)
            *problem = QStringLiteral("No password on standard input.");
        return line;
    }
    const std::optional<QString> first = askHidden("Password: ");
    const std::optional<QString> second = askHidden("The same password again: ");
    // End of input at either prompt is reported as differing passwords too.
    if (!first || !second || *first != *second) {
        *problem = QStringLiteral("The two passwords differ.");
        return std::nullopt;
    }
    return first;
}
