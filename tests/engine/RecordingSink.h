#pragma once

#include "engine/PromptSink.h"

#include <string>
#include <vector>

namespace tallimo::test {

// Records what the engine tells the user, in order: each message as its text, each end
// request as "<end>".
class RecordingSink : public PromptSink {
public:
    static constexpr const char* kEnd = "<end>";

    void showMessage(std::string_view text) override { events.emplace_back(text); }
    void requestEnd() override { events.emplace_back(kEnd); }

    std::vector<std::string> events;
};

} // namespace tallimo::test
