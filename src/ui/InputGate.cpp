#include "ui/InputGate.h"

#include <QApplication>
#include <QEvent>

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

InputGate::InputGate(QWidget* open) : m_open(open) {
    qApp->installEventFilter(this);
}

InputGate::~InputGate() {
    qApp->removeEventFilter(this);
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (!isInput(event->type()))
        return false;
    // Window-system events pass to the platform window and are judged when it hands them
    // to a widget; shortcuts go to actions, which are never inside the open window.
    if (watched->isWindowType())
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && m_open && (widget == m_open || m_open->isAncestorOf(widget)))
        return false;
    // Ignored, so that a close request that is filtered out is also refused.
    event->ignore();
    return true;
}
