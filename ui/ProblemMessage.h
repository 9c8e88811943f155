#pragma once

// The calculator window's words for the problems that the settlement finds in a slip.

#include "engine/Problem.h"
#include "engine/Slip.h"

#include <QString>

namespace tallimo {

// The text of the message box for the problem found in the slip, naming the selection and
// the field: "A Yankee needs 4 selections; 3 are entered.", "Selection 2: the Rule 4
// deduction must be 0 to 90 pence.". A stake that cannot be read and a fractional price
// that cannot be read keep the window's own texts. Returns beyond range have no message
// here: they end the press in the error box (see IsOverflow).
QString ProblemMessage(const Problem& problem, const Slip& slip);

// Whether the problem is an amount beyond a double's range: a stake or returns too large.
bool IsOverflow(const Problem& problem);

// Whether the problem is a fractional price that cannot be read: the one problem after which
// the press goes on, and the program is asked to end.
bool EndsTheProgram(const Problem& problem, const Slip& slip);

} // namespace tallimo
