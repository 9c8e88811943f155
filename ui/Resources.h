#pragma once

#include <QIcon>

namespace tallimo {

// Makes the pictures built into the windows' library available (:/tallimo/...). Safe to
// call more than once.
void InitResources();

// The program's icon for its windows and the task bar, at 16, 24, 32 and 48 pixels.
QIcon ApplicationIcon();

} // namespace tallimo
