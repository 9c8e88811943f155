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
#include <charconv>
#include <cmath>

namespace tallimo::cli {

namespace {

using Json = nlohmann::json;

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
// One line of JSON, written as it is built: the result of an eight-selection slip holds 510
// returns and as many again in its lines, and a batch writes thousands of them, so no
// document is built first. Numbers come from std::to_chars, whose shortest form reads back
// as the same double; a text of plain ASCII is copied and any other text is escaped by
// nlohmann's serializer, which also replaces bytes that are not UTF-8 (the locale's
// currency symbol may be in another encoding).
class JsonLine {
public:
    JsonLine& raw(std::string_view text) {
        m_out += text;
        return *this;
    }

    JsonLine& key(std::string_view name) {
        text(name);
        m_out += ':';
        m_needComma = false;
        return *this;
    }

    // The number, or null when the report writes no such amount.
    JsonLine& amount(bool written, double value) { return written ? number(value) : null(); }

    JsonLine& open(char bracket) {
        separate();
        m_out += bracket;
        m_needComma = false;
        return *this;
    }

    JsonLine& close(char bracket) {
        m_out += bracket;
        m_needComma = true;
        return *this;
    }

    JsonLine& text(std::string_view value) {
        separate();
        const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\';
        });
        if (plain) {
            m_out += '"';
            m_out += value;
            m_out += '"';
        } else {
            m_out += Json(std::string(value)).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        m_needComma = true;
        return *this;
    }

    JsonLine& number(double value) {
        separate();
        if (!std::isfinite(value)) {
            m_out += "null"; // never reached: an overflow rejects the slip first
        } else {
            std::array<char, 32> buffer;
            const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
            const std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
            m_out += digits;
            // Whole values keep a fraction so that every return reads as a floating-point number.
            if (digits.find_first_of(".e") == std::string_view::npos)
                m_out += ".0";
        }
        m_needComma = true;
        return *this;
    }

    JsonLine& number(int value) {
        separate();
        std::array<char, 16> buffer;
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
        m_out.append(buffer.data(), end);
        m_needComma = true;
        return *this;
    }

    JsonLine& boolean(bool value) {
        separate();
        m_out += value ? "true" : "false";
        m_needComma = true;
        return *this;
    }

    JsonLine& null() {
        separate();
        m_out += "null";
        m_needComma = true;
        return *this;
    }

    std::string take() { return std::move(m_out); }

    void reserve(std::size_t size) { m_out.reserve(size); }

private:
    void separate() {
        if (m_needComma)
            m_out += ',';
    }

    std::string m_out;
    bool m_needComma = false;
};

void WritePassReturns(JsonLine& out, const ResultTables& tables, int count, bool winPass) {
    out.open('{');
    for (int k = 1; k <= std::min(count, kMaxSelections); ++k) {
        const std::span<const double> table = winPass ? tables.winTable(k) : tables.workingTable(k);
        out.key(kBetTypeLabels[static_cast<std::size_t>(k - 1)]).open('[');
        for (const double value : table.first(static_cast<std::size_t>(Combinations(count, k))))
            out.number(value);
        out.close(']');
    }
    out.close('}');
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

void WriteLine(JsonLine& out, const Paragraph& paragraph) {
    // A report line is one run; a line with no run at all takes the view's base format.
    const TextFormat format = paragraph.runs.empty() ? TextFormat{} : paragraph.runs.front().format;
    out.open('{');
    if (paragraph.runs.size() == 1)
        out.key("text").text(paragraph.runs.front().text);
    else
        out.key("text").text(paragraph.text());
    out.key("colour").text(ColourHex(format.colour));
    out.key("points").number(format.points);
    out.key("bold").boolean(format.style.bold);
    out.key("italic").boolean(format.style.italic);
    out.key("underline").boolean(format.style.underline);
    out.key("strikeout").boolean(format.style.strikeOut);
    out.key("align").text(AlignmentName(paragraph.alignment));
    out.close('}');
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
    // Every return fits in a double, but the report adds them up: a total beyond a double's
    // range is the same overflow as a return beyond it.
    PlainTextView view;
    try {
        returns.totals = ShowReturns(view, returns.tables, slip.region, counts->placeCount, counts->winCount);
    } catch (const FloatingPointOverflow&) {
        settlement.messages.emplace_back(kOverflowMessage);
        return settlement;
    }
    returns.counts = *counts;
    returns.report = view.document();
    settlement.returns = std::move(returns);
    return settlement;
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

std::string WriteJsonOutput(const Returns& returns) {
    const int winCount = returns.counts.winCount;
    const int placeCount = returns.counts.placeCount;
    const ReportTotals& totals = returns.totals;

    JsonLine out;
    out.reserve(32 * 1024);
    out.open('{');
    out.key("win_count").number(winCount);
    out.key("place_count").number(placeCount);
    out.key("win");
    WritePassReturns(out, returns.tables, winCount, true);
    out.key("place");
    WritePassReturns(out, returns.tables, placeCount, false);
    out.key("totals").open('{');
    out.key("win").amount(winCount > 0, totals.win);
    out.key("place").amount(placeCount > 0, totals.place);
    out.key("grand").amount(winCount > 0 && placeCount > 0, totals.win + totals.place);
    out.close('}');
    out.key("lines").open('[');
    for (const Paragraph& paragraph : returns.report.paragraphs)
        WriteLine(out, paragraph);
    out.close(']');
    out.close('}');
    return out.take();
}

std::string WriteRtfOutput(const Document& report) {
    return WriteRtf(report);
}

std::string WriteJsonError(std::string_view message) {
    JsonLine out;
    out.open('{').key("error").text(message).close('}');
    return out.take();
}

} // namespace tallimo::cli
