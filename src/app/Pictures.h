#pragma once

#include <QIcon>

// The program's small pictures, drawn rather than shipped as files.
namespace pictures {

QIcon mainComponent();
QIcon subComponent();

enum class Tool { SendData, Reports, RunningHours, ExpiredSearch, ComponentList, Address };
QIcon tool(Tool which);

} // namespace pictures
