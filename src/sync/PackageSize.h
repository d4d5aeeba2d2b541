#pragma once

#include <QString>

// The status line that reports the package's size: whole kilobytes, or whole megabytes once
// the kilobytes pass 1024.
QString packageSizeLine(qint64 bytes);
