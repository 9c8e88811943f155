#pragma once

// The calculator window's words for the problems that the settlement finds in a slip.

#include "engine/Problem.h"
#include "engine/Slip.h"

#include <QString>

#include <string_view>

namespace tallimo {

// Whether the settlement panel shows: with it, a fractional price that cannot be read is told
// as any other problem of its selection, and the program goes on.
enum class PanelState { Hidden, Shown };

// The text of the message box for the problem found in the slip, naming the selection and
// the field: "A Yankee needs 4 selections; 3 are entered.", "Selection 2: the Rule 4
// deduction must be 0 to 90 pence.". A stake that cannot be read keeps the window's own
// text, and so does a fractional price that cannot be read while the panel is hidden.
// Returns beyond range have no message here: they end the press in the error box (see
// IsOverflow).
QString ProblemMessage(const Problem& problem, const Slip& slip, PanelState panel = PanelState::Hidden);

// The message for an amount paid that cannot be read, its example written with the region's
// decimal separator.
QString PaidMessage(std::string_view decimalSeparator);

// Whether the problem is an amount beyond a double's range: a stake or returns too large.
bool IsOverflow(const Problem& problem);

// Whether the problem is a fractional price that cannot be read while the panel is hidden:
// the one problem after which the press goes on, and the program is asked to end.
bool EndsTheProgram(const Problem& problem, const Slip& slip, PanelState panel = PanelState::Hidden);

} // namespace tallimo
