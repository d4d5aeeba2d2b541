#pragma once

#include <QTest>
#include <QWidget>
#include <functional>

// Acts on the next modal window as soon as it is shown, so a test can drive a dialog that
// its caller opens with exec(). Gives up after `timeoutMs`, so a dialog that never comes
// fails the test instead of hanging it.
void onNextModal(std::function<void(QWidget* modal)> action, int timeoutMs = 5000);

// Finds a named child (the controls' objectNames), or fails the current test and returns
// null for the caller to stop on.
template <typename T> T* child(QWidget* parent, const char* name) {
    T* found = parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no child %1").arg(QLatin1String(name))), __FILE__,
                     __LINE__);
    return found;
}
