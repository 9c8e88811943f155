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

    // Says whose price the engine reads next: selection 0 to 7, in the calculator's order.
    // A price message that follows, until the next call, is about that selection. The
    // windows need not know; the command-line tool names the selection in its message.
    virtual void readingPrice(int selection) { static_cast<void>(selection); }
};

} // namespace tallimo
