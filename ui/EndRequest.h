#pragma once

namespace tallimo {

// The end request: asks the program to end once the event being handled is over, and
// returns at once. The request is queued to the event loop; the loop that takes it ends,
// and with it every loop outside it, so a message box that is open at that moment, or that
// opens afterwards, closes by itself.
void RequestEnd();

// True once the end request has been made.
bool EndRequested();

// Forgets an end request whose queued end has not yet been taken, which then does nothing.
// For tests that press Calculate in-process without running the program's loop.
void ForgetEndRequest();

} // namespace tallimo
