#include "data/PlanSettings.h"

namespace planning {

QString SettingsRead::notice() const {
    if (ignored.isEmpty())
        return {};
    return QStringLiteral("Quorvel.ini: %1 %2 not a positive whole number and %3 ignored; the "
                          "default is used.")
        .arg(ignored.join(QStringLiteral(", ")),
             ignored.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
             ignored.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

} // namespace planning
