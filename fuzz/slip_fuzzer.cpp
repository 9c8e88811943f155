// Any bytes as a slip: the reader (simdjson's) either rejects them with a SlipError that says
// why or gives a slip, and nlohmann's parser alone gives the same slip or the same message. The
// slip is settled and written in every output format: a rejected slip has messages and writes
// a JSON error; an accepted one writes valid JSON, its text and its RTF. Settling through a
// settler that has just settled another slip gives the same output as settling on its own.
// The fast paths are held to the plain ones: the JSON report's lines, written straight out, are
// the document's; the totals, from the exact money without the tables, reject what the report
// rejects and otherwise give its money and its doubles within 1e-12 of the value. Nothing else
// may happen.
#include "cli/CliError.h"
#include "cli/Output.h"
#include "cli/Settler.h"
#include "cli/SlipReader.h"
#include "report/RtfWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// A slip settled before each input, so that what it leaves in the settler is there.
constexpr std::string_view kEarlierSlip = R"({"stake": "2", "mode": "each-way", "bet": "goliath",
    "selections": [{"price": "5/2"}, {"price": "6/4", "result": "placed"}, {"price": "11/10"},
                   {"decimal": "3.5", "terms": "1/4"}, {"american": "-200"}, {"price": "nr"},
                   {"price": "9/2", "result": "lost"}, {"price": "7/1", "rule4": 15}]})";

bool SameSelection(const std::optional<tallimo::Selection>& a, const std::optional<tallimo::Selection>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->price == b->price && a->format == b->format && a->result == b->result && a->terms == b->terms &&
           a->places == b->places && a->deadHeat == b->deadHeat &&
           std::bit_cast<std::uint64_t>(a->rule4Pence) == std::bit_cast<std::uint64_t>(b->rule4Pence);
}

bool SameId(const std::optional<tallimo::cli::SlipId>& a, const std::optional<tallimo::cli::SlipId>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->json == b->json && a->text == b->text;
}

bool SameInput(const tallimo::cli::SlipInput& a, const tallimo::cli::SlipInput& b) {
    const tallimo::Slip& x = a.slip;
    const tallimo::Slip& y = b.slip;
    for (std::size_t i = 0; i < tallimo::kMaxSelections; ++i) {
        if (!SameSelection(x.selections[i], y.selections[i]))
            return false;
    }
    return x.stake == y.stake && x.mode == y.mode && x.bet == y.bet &&
           x.decimalSeparator == y.decimalSeparator &&
           a.region.decimalSeparator == b.region.decimalSeparator &&
           a.region.thousandsSeparator == b.region.thousandsSeparator &&
           a.region.currencySymbol == b.region.currencySymbol &&
           a.region.currencyLayout == b.region.currencyLayout &&
           a.region.currencyDigits == b.region.currencyDigits && SameId(a.id, b.id);
}

std::string Output(const tallimo::cli::SettledSlip& settled) {
    std::string out;
    if (settled.rejected())
        tallimo::cli::AppendJsonError(out, settled.joinedMessages());
    else
        tallimo::cli::AppendJsonOutput(out, settled);
    return out;
}

// The totals line against the full report's: the same money and counts, the same doubles
// within 1e-12 of the value (of the outlay too, for the profit), or the same error.
void CheckTotals(const tallimo::cli::SlipInput& input, const std::string& reportJson) {
    using nlohmann::json;
    tallimo::cli::Settler settler;
    const tallimo::cli::SettledSlip& settled = settler.settle(input, tallimo::cli::SettledFor::Totals);
    std::string line;
    if (settled.rejected())
        tallimo::cli::AppendJsonError(line, settled.joinedMessages());
    else
        tallimo::cli::AppendTotalsOutput(line, settled, std::nullopt);
    const json totals = json::parse(line);
    const json report = json::parse(reportJson);
    if (report.contains("error")) {
        if (totals != report)
            Fail("the totals do not reject the slip as the report does");
        return;
    }
    for (const char* field : {"bet", "bets", "win_count", "place_count", "money"}) {
        if (totals[field] != report[field])
            Fail("the totals' money or counts are not the report's");
    }
    for (const auto& [field, value] : report["totals"].items()) {
        const json& other = totals["totals"][field];
        if (value.is_null() || other.is_null()) {
            if (value.is_null() != other.is_null())
                Fail("the totals leave out another total than the report");
            continue;
        }
        double scale = std::fabs(value.get<double>());
        if (field == "profit" && !report["totals"]["outlay"].is_null())
            scale = std::max(scale, std::fabs(report["totals"]["outlay"].get<double>()));
        if (std::fabs(other.get<double>() - value.get<double>()) > 1e-12 * scale ||
            std::signbit(other.get<double>()) != std::signbit(value.get<double>()))
            Fail("a total is not the report's within 1e-12 of the value");
    }
}

// The JSON report's lines against the document's paragraphs, text by text.
void CheckLines(const tallimo::cli::SettledSlip& settled, const std::string& reportJson) {
    const nlohmann::json lines = nlohmann::json::parse(reportJson)["lines"];
    const std::vector<tallimo::Paragraph>& paragraphs = settled.report.paragraphs;
    if (lines.size() != paragraphs.size())
        Fail("the JSON report has another number of lines than the document");
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (lines[i]["text"] != paragraphs[i].text())
            Fail("a line of the JSON report is not the document's");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallimo;
    using namespace tallimo::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // What the parser alone makes of the text: the slip or the message.
    std::optional<SlipInput> parsed;
    std::optional<SlipError> parserError;
    try {
        parsed = ReadSlipThroughParser(text, RegionalSettings{});
    } catch (const SlipError& error) {
        parserError = error;
    }
    SlipInput input;
    try {
        input = ReadSlip(text, RegionalSettings{});
    } catch (const SlipError& error) {
        if (!parserError || std::string_view(parserError->what()) != error.what() ||
            !SameId(parserError->id(), error.id()))
            Fail("the parser alone does not give the reader's message");
        if (std::string_view(error.what()).empty())
            Fail("the reader rejected the slip without a message");
        if (!nlohmann::json::accept(WriteJsonError(error.what())))
            Fail("the reader's message is not written as valid JSON");
        return 0;
    }
    if (!parsed || !SameInput(input, *parsed))
        Fail("the parser alone does not give the reader's slip");

    static Settler settler;
    settler.settle(ReadSlip(kEarlierSlip, RegionalSettings{}));
    const SettledSlip& settled = settler.settle(input);
    const std::string json = Output(settled);
    if (!nlohmann::json::accept(json))
        Fail("the output is not valid JSON");
    if (Output(SettleSlip(input)) != json)
        Fail("a settler that settled another slip first gives another output");
    CheckTotals(input, json);

    if (settled.rejected()) {
        for (const std::string& message : settled.messages) {
            if (message.empty())
                Fail("a rejected slip has an empty message");
        }
        return 0;
    }
    if (!settled.settlement.problems.empty())
        Fail("a slip with problems is not rejected");
    if (!settled.settlement.hasReport())
        Fail("an accepted slip has no report");
    CheckLines(settled, json);
    (void)WriteTextOutput(settled.report);
    if (!WriteRtf(settled.report).starts_with("{\\rtf1"))
        Fail("the RTF output does not start as RTF");
    return 0;
}
