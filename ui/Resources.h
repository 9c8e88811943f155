#pragma once

#include <QIcon>

namespace tallimo {

// Makes the pictures built into the windows' library available (:/tallimo/...). Safe to
// call more than once.
void InitResources();

// The program's 32 x 32 icon, for its windows and the task bar.
QIcon ApplicationIcon();

} // namespace tallimo
