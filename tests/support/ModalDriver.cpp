/*
 * Polls the event loop every 10 ms for an active, visible modal widget and runs the action once,
 * on the first one found; the re-queued timers share the action and the start time.
 */
#include "ModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

void poll(std::shared_ptr<std::function<void(QWidget*)>> action,
          std::shared_ptr<QElapsedTimer> clock, int timeoutMs) {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
        (*action)(modal);
        return;
    }
    if (clock->elapsed() > timeoutMs) {
        QTest::qFail("no modal window appeared", __FILE__, __LINE__);
        return;
    }
    QTimer::singleShot(10, [=] { poll(action, clock, timeoutMs); });
}

} // namespace

void onNextModal(std::function<void(QWidget*)> action, int timeoutMs) {
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(action));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // A zero-delay timer fires only when the event loop runs, which happens inside the exec() that
    // the caller's next click starts.
    QTimer::singleShot(0, [=] { poll(shared, clock, timeoutMs); });
}
