#include "cli/Settlement.h"

#include "engine/Combinations.h"
#include "engine/Errors.h"
#include "engine/PromptSink.h"
#include "report/PlainTextView.h"
#include "report/ReturnsReport.h"
#include "report/RtfWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace tallimo::cli {

namespace {

using Json = nlohmann::ordered_json;

// Keeps what the engine would show, each message once; there is no program to end.
class RecordingPrompts final : public PromptSink {
public:
    void showMessage(std::string_view text) override {
        if (std::find(messages.begin(), messages.end(), text) == messages.end())
            messages.emplace_back(text);
    }
    void requestEnd() override {}

    std::vector<std::string> messages;
};

// n choose k, for n up to eight.
int Combinations(int n, int k) {
    int result = 1;
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

// The total the report writes for one pass: each bet type's live returns added in table
// order, then the bet types added in order, exactly as the report sums them.
double PassTotal(const ResultTables& tables, int count, bool winPass) {
    double total = 0.0;
    for (int k = 1; k <= std::min(count, kMaxSelections); ++k) {
        const std::span<const double> table = winPass ? tables.winTable(k) : tables.workingTable(k);
        const int live = CountReturns(table, static_cast<int>(table.size()) - 1);
        double section = 0.0;
        for (int i = 0; i < live; ++i)
            section += table[static_cast<std::size_t>(i)];
        total += section;
    }
    return total;
}

Json PassReturns(const ResultTables& tables, int count, bool winPass) {
    Json pass = Json::object();
    for (int k = 1; k <= std::min(count, kMaxSelections); ++k) {
        const std::span<const double> table = winPass ? tables.winTable(k) : tables.workingTable(k);
        const auto entries = static_cast<std::size_t>(Combinations(count, k));
        Json returns = Json::array();
        for (const double value : table.first(entries))
            returns.push_back(value);
        pass[std::string(kBetTypeLabels[static_cast<std::size_t>(k - 1)])] = std::move(returns);
    }
    return pass;
}

std::string ColourText(Colour colour) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
        text += digits[part >> 4];
        text += digits[part & 0xF];
    }
    return text;
}

std::string_view AlignmentName(Alignment alignment) {
    switch (alignment) {
    case Alignment::Left:
        return "left";
    case Alignment::Centre:
        return "centre";
    case Alignment::Right:
        return "right";
    }
    return "left";
}

Json LineJson(const Paragraph& paragraph) {
    // A report line is one run; a line with no run at all takes the view's base format.
    const TextFormat format = paragraph.runs.empty() ? TextFormat{} : paragraph.runs.front().format;
    Json line = Json::object();
    line["text"] = paragraph.text();
    line["colour"] = ColourText(format.colour);
    line["points"] = format.points;
    line["bold"] = format.style.bold;
    line["italic"] = format.style.italic;
    line["underline"] = format.style.underline;
    line["strikeout"] = format.style.strikeOut;
    line["align"] = AlignmentName(paragraph.alignment);
    return line;
}

std::string Dump(const Json& json) {
    // Texts from the locale may not be UTF-8; they are written with replacement characters
    // rather than failing the whole result.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::string Settlement::joinedMessages() const {
    std::string joined;
    for (const std::string& message : messages) {
        if (!joined.empty())
            joined += '\n';
        joined += message;
    }
    return joined;
}

Settlement SettleSlip(const Slip& slip) {
    Settlement settlement;
    RecordingPrompts prompts;
    Returns returns;
    std::optional<PassCounts> counts;
    try {
        counts = RunCalculation(returns.tables, slip.inputs, slip.region.decimalSeparator, prompts);
    } catch (const FloatingPointOverflow&) {
        settlement.messages = std::move(prompts.messages);
        settlement.messages.emplace_back(kOverflowMessage);
        return settlement;
    }
    if (!counts) {
        settlement.messages = std::move(prompts.messages);
        if (settlement.messages.empty())
            settlement.messages.emplace_back(kStakeMessage);
        return settlement;
    }
    if (!prompts.messages.empty()) {
        settlement.messages = std::move(prompts.messages);
        return settlement;
    }
    if (counts->winCount <= 0 && counts->placeCount <= 0) {
        settlement.messages.emplace_back(kNothingCountsMessage);
        return settlement;
    }
    returns.counts = *counts;
    settlement.returns = returns;
    return settlement;
}

Document RenderReport(const Returns& returns, const RegionalSettings& region) {
    PlainTextView view;
    ShowReturns(view, returns.tables, region, returns.counts.placeCount, returns.counts.winCount);
    return view.document();
}

std::string WriteTextOutput(const Document& report) {
    std::string text;
    for (const Paragraph& paragraph : report.paragraphs) {
        for (const TextRun& run : paragraph.runs)
            text += run.text;
        text += '\n';
    }
    return text;
}

std::string WriteJsonOutput(const Returns& returns, const Document& report) {
    const int winCount = returns.counts.winCount;
    const int placeCount = returns.counts.placeCount;
    const double winTotal = PassTotal(returns.tables, winCount, true);
    const double placeTotal = PassTotal(returns.tables, placeCount, false);

    Json result = Json::object();
    result["win_count"] = winCount;
    result["place_count"] = placeCount;
    result["win"] = PassReturns(returns.tables, winCount, true);
    result["place"] = PassReturns(returns.tables, placeCount, false);
    Json totals = Json::object();
    totals["win"] = winCount > 0 ? Json(winTotal) : Json(nullptr);
    totals["place"] = placeCount > 0 ? Json(placeTotal) : Json(nullptr);
    totals["grand"] = winCount > 0 && placeCount > 0 ? Json(winTotal + placeTotal) : Json(nullptr);
    result["totals"] = std::move(totals);
    Json lines = Json::array();
    for (const Paragraph& paragraph : report.paragraphs)
        lines.push_back(LineJson(paragraph));
    result["lines"] = std::move(lines);
    return Dump(result);
}

std::string WriteRtfOutput(const Document& report) {
    return WriteRtf(report);
}

std::string WriteJsonError(std::string_view message) {
    Json error = Json::object();
    error["error"] = message;
    return Dump(error);
}

} // namespace tallimo::cli
