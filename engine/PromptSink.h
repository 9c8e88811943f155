#pragma once

#include <string_view>

namespace tallimo {

// Where the engine sends what it has to tell the user. The windows show a modal
// message box; the command-line tool and the tests record the calls.
class PromptSink {
public:
    virtual ~PromptSink() = default;

    // Shows the text and returns once the user has dismissed it.
    virtual void showMessage(std::string_view text) = 0;

    // Asks the program to end once the event being handled is over; returns at once.
    virtual void requestEnd() = 0;
};

} // namespace tallimo
