#include "cli/Output.h"

#include "engine/ExactMoney.h"
#include "engine/Utf8.h"
#include "report/ExplanationText.h"

#include "cli/JsonWriter.h"
#include "engine/NumberText.h"
#include "engine/ResultTables.h"
#include "engine/Settle.h"
#include "report/ComparisonTable.h"
#include "report/NumberFormat.h"
#include "report/PlainTextView.h"
#include "report/ReturnsReport.h"
#include "report/RichTextView.h"
#include "report/RulesApplied.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tallimo::cli {

namespace {

// The shortest decimals of the returns that the JSON output lists, table by table, for the
// report's lines that list the same returns again: each return's digits are found once.
class ListedReturns {
public:
    void clear() {
        m_tables = 0;
        m_decimals.clear();
    }

    // The return at `at`, the next of its table, or the first of a table.
    void add(const double* at, bool first, const ShortestDecimal& decimal) {
        if (first && m_tables < m_starts.size())
            m_starts[m_tables++] = {at, m_decimals.size()};
        m_decimals.push_back(decimal);
    }

    // The decimals of the returns, when they are the first ones of a table listed; else none.
    std::span<const ShortestDecimal> of(std::span<const double> returns) const {
        for (std::size_t i = 0; i < m_tables; ++i) {
            if (m_starts[i].first != returns.data())
                continue;
            const std::size_t end = i + 1 < m_tables ? m_starts[i + 1].second : m_decimals.size();
            if (end - m_starts[i].second < returns.size())
                return {};
            return std::span(m_decimals).subspan(m_starts[i].second, returns.size());
        }
        return {};
    }

private:
    // Each table's first return and where its decimals start: the eight fold sizes and the
    // stakes-about lines of both passes.
    std::array<std::pair<const double*, std::size_t>, std::size_t{2} * (kMaxSelections + 1)> m_starts{};
    std::size_t m_tables = 0;
    std::vector<ShortestDecimal> m_decimals;
};

// The returns of one table, into the listed returns as well.
void WriteReturns(JsonWriter& out, std::span<const double> returns, ListedReturns& listed) {
    out.open('[');
    for (std::size_t i = 0; i < returns.size(); ++i) {
        const ShortestDecimal decimal = ShortestOf(returns[i]);
        listed.add(&returns[i], i == 0, decimal);
        out.number(returns[i], decimal);
    }
    out.close(']');
}

// The returns of each fold size the pass settled, as written into its tables.
void WritePassReturns(JsonWriter& out, const Settlement& settlement, Pass pass, ListedReturns& listed) {
    const PassSettlement& settled = pass == Pass::Win ? settlement.win : settlement.place;
    out.open('{');
    for (int k = 1; k <= kMaxSelections; ++k) {
        if (!settled.folds.contains(k))
            continue;
        const auto index = static_cast<std::size_t>(k - 1);
        out.key(kBetTypeLabels[index]);
        WriteReturns(out,
                     settlement.tables.table(pass, k).first(static_cast<std::size_t>(settled.written[index])),
                     listed);
    }
    if (settled.stakesAboutSettled) {
        out.key(kStakesAboutLabel);
        WriteReturns(out,
                     settlement.tables.stakesAboutTable(pass).first(
                         static_cast<std::size_t>(settled.stakesAboutWritten)),
                     listed);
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

// The fields of a line after its text, in order.
void WriteLineFormat(JsonWriter& out, const TextFormat& format, Alignment alignment) {
    out.key("colour").word(ColourHexDigits(format.colour).view());
    out.key("points").number(format.points);
    out.key("bold").boolean(format.style.bold);
    out.key("italic").boolean(format.style.italic);
    out.key("underline").boolean(format.style.underline);
    out.key("strikeout").boolean(format.style.strikeOut);
    out.key("align").word(AlignmentName(alignment));
}

// The format fields of the few formats a report uses, written once for each thread: a report
// of eight selections has over a hundred lines in five formats.
class LineFormats {
public:
    // The fields, with the comma that separates them from the text.
    std::string_view fields(const TextFormat& format, Alignment alignment) {
        for (const Entry& entry : m_entries) {
            if (entry.format == format && entry.alignment == alignment)
                return entry.json;
        }
        if (m_entries.size() == kMaxEntries)
            m_entries.erase(m_entries.begin());
        Entry& entry = m_entries.emplace_back(Entry{format, alignment, {}});
        {
            JsonWriter out(entry.json);
            out.open('{').null(); // a value for the comma to follow, dropped below
            WriteLineFormat(out, format, alignment);
        }
        entry.json.erase(0, 5);
        return entry.json;
    }

private:
    static constexpr std::size_t kMaxEntries = 8;
    struct Entry {
        TextFormat format;
        Alignment alignment;
        std::string json;
    };
    std::vector<Entry> m_entries;
};

// The report's lines written as they come, each as the JSON object of its text and its
// format, straight into the output: no document is built first.
class JsonLinesView final : public RichTextView {
public:
    JsonLinesView(JsonWriter& out, const ListedReturns& listed)
        : m_out(out)
        , m_listed(listed) {}

    // Back to the base format; the lines written stay written.
    void clear() override {
        m_current = m_base;
        m_alignment = Alignment::Left;
    }
    void setAlignment(Alignment alignment) override { m_alignment = alignment; }
    void setColour(Colour colour) override { m_current.colour = colour; }
    void setHeightPixels(int pixels) override { m_current.points = PixelsToPoints(pixels, kPixelsPerInch); }
    void setStyle(TextStyle style) override { m_current.style = style; }
    void appendLine(std::string_view text) override {
        m_out.open('{');
        m_out.key("text").text(text);
        writeFormat();
    }

    // The returns' "%f" texts from the shortest decimals the output listed them with, where
    // those give them (CentsOfShortest), written straight into the output.
    void appendReturnsLine(std::span<const double> returns, const RegionalSettings& region) override {
        const std::span<const ShortestDecimal> decimals = m_listed.of(returns);
        if (decimals.size() != returns.size() || !IsVerbatim(region.decimalSeparator)) {
            RichTextView::appendReturnsLine(returns, region);
            return;
        }
        m_out.open('{');
        m_out.key("text").verbatimText(returns.size() * (MaxFixedLength(region) + 3), [&](char* next) {
            for (std::size_t i = 0; i < returns.size(); ++i) {
                if (i != 0)
                    next = std::copy_n(" + ", 3, next);
                std::uint64_t cents = 0;
                next = CentsOfShortest(returns[i], decimals[i], cents) ? WriteCents(next, cents, region)
                                                                       : WriteFixed(next, returns[i], region);
            }
            return next;
        });
        writeFormat();
    }

private:
    // The report's lines take the formats of a PlainTextView at 96 pixels per inch.
    static constexpr int kPixelsPerInch = 96;

    void writeFormat() {
        thread_local LineFormats formats;
        m_out.raw(formats.fields(m_current, m_alignment));
        m_out.close('}');
    }

    JsonWriter& m_out;
    const ListedReturns& m_listed;
    const TextFormat m_base = PlainTextView::BaseFormat(kPixelsPerInch);
    TextFormat m_current = m_base;
    Alignment m_alignment = Alignment::Left;
};

} // namespace

SettledFor SettledForFormat(OutputFormat format) {
    switch (format) {
    case OutputFormat::Json:
        return SettledFor::Json;
    case OutputFormat::Totals:
    case OutputFormat::Csv:
        return SettledFor::Totals;
    default:
        return SettledFor::Document;
    }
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

namespace {

// The totals object of the JSON and totals outputs.
void WriteTotals(JsonWriter& out, const Settlement& settlement) {
    // Without a named bet the win, place and grand totals are null where the report writes
    // none; a named bet's are all numbers. An outlay or profit beyond a double's range is null.
    const bool named = settlement.betNamed;
    const auto reported = [named](bool written, double value) {
        return named || written ? std::optional(value) : std::nullopt;
    };
    out.key("totals").open('{');
    out.key("win").amount(reported(settlement.win.settled(), settlement.win.total));
    out.key("place").amount(reported(settlement.place.settled(), settlement.place.total));
    out.key("grand").amount(reported(settlement.grandTotal.has_value(), settlement.returned()));
    out.key("outlay").amount(settlement.outlay);
    out.key("profit").amount(settlement.profit);
    out.close('}');
}

void WriteMoneyTexts(JsonWriter& out, const MoneyTexts& money) {
    out.open('{');
    out.key("outlay").word(money.outlay);
    out.key("returns").word(money.returns);
    out.key("profit").word(money.profit);
    out.key("win").word(money.win);
    out.key("place").word(money.place);
    out.close('}');
}

// The exact money as decimal texts; null where the settlement did not get through.
void WriteMoney(JsonWriter& out, const SettledSlip& settled) {
    out.key("money");
    if (settled.settlement.moneyKnown)
        WriteMoneyTexts(out, settled.money);
    else
        out.null();
}

// The characters of a UTF-8 text, as a terminal shows them one a column.
std::size_t Columns(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

void AppendPadded(std::string& out, std::string_view text, std::size_t width, bool right) {
    const std::size_t columns = Columns(text);
    const std::size_t padding = columns < width ? width - columns : 0;
    if (right)
        out.append(padding, ' ');
    out += text;
    if (!right)
        out.append(padding, ' ');
}

void WriteId(JsonWriter& out, const std::optional<SlipId>& id) {
    if (id)
        out.key("id").raw(id->json);
}

// A CSV text field: bytes that are not UTF-8 written as U+FFFD; after a "'" when a
// spreadsheet would take it for a formula (it begins with "=", "+", "-", "@", a tab or a
// carriage return), as OWASP advises for CSV; then as it is, or in double quotes with each
// quote doubled when it holds a comma, a quote or a line break.
void AppendCsvField(std::string& out, std::string_view text, bool number = false) {
    thread_local std::string field;
    field.clear();
    if (!number && !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        field += '\'';
    AppendValidUtf8(field, text);
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// A slip's id: a string as a text field, a number (which no spreadsheet takes for a formula,
// "-5" among them) as it is written.
void AppendCsvId(std::string& out, const SlipId& id) {
    AppendCsvField(out, id.text, !id.json.starts_with('"'));
}

// An amount of the exact money, with the region's currency digits after a "." and nothing
// else, rounded as the slip asks; empty where the settlement did not get through.
void AppendCsvAmount(std::string& out, const SettledSlip& settled, const std::string& text) {
    if (settled.settlement.moneyKnown)
        out += text;
}

} // namespace

std::string WriteComparisonText(const std::vector<ComparedBet>& rows, const RegionalSettings& region,
                                Rounding rounding) {
    // Each column as wide as its widest cell; the name on the left, the numbers on the right.
    std::vector<ComparisonCells> cells;
    cells.emplace_back();
    std::ranges::copy(kComparisonHeadings, cells.back().begin());
    for (const ComparedBet& row : rows)
        cells.push_back(ComparisonRowCells(row, region, rounding));
    std::array<std::size_t, kComparisonColumns> widths{};
    for (const auto& line : cells) {
        for (std::size_t i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], Columns(line[i]));
    }
    std::string text;
    for (const auto& line : cells) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0)
                text += "  ";
            AppendPadded(text, line[i], widths[i], i > 0);
        }
        text += '\n';
    }
    return text;
}

std::string WriteComparisonJson(const std::vector<ComparedBet>& rows, int digits, Rounding rounding,
                                const std::optional<SlipId>& id) {
    std::string text;
    JsonWriter out(text);
    out.open('[');
    MoneyTexts money;
    for (const ComparedBet& row : rows) {
        out.open('{');
        WriteId(out, id);
        out.key("bet").text(row.bet->name);
        out.key("bets").number(static_cast<int>(row.lines));
        out.key("outlay").amount(row.outlay);
        out.key("returns").number(row.returns);
        out.key("profit").amount(row.profit);
        out.key("money");
        WriteMoneyTexts(row.money, digits, rounding, money);
        WriteMoneyTexts(out, money);
        out.close('}');
    }
    out.close(']');
    return text;
}

// Pence as a whole number where they are one, as deductions are: 25, or 12.5.
void WritePence(JsonWriter& out, double pence) {
    if (pence == std::floor(pence) && pence >= 0.0 && pence <= 1000.0)
        out.number(static_cast<int>(pence));
    else
        out.number(pence);
}

// The rules that changed the settlement, each with its selection and its figures.
void WriteRulesApplied(JsonWriter& out, const Settlement& settlement, const SlipInput& input) {
    const int digits = input.region.currencyDigits;
    const Rounding rounding = input.slip.rounding;
    out.key("rules_applied").open('[');
    for (const AppliedRule& rule : settlement.rulesApplied) {
        out.open('{');
        const Selection* selection =
            rule.selection >= 1 ? input.slip.selections[static_cast<std::size_t>(rule.selection - 1)]
                                      ? &*input.slip.selections[static_cast<std::size_t>(rule.selection - 1)]
                                      : nullptr
                                : nullptr;
        switch (rule.kind) {
        case AppliedRule::Kind::Rule4:
            out.key("rule").text("rule4");
            out.key("selection").number(rule.selection);
            out.key("pence");
            WritePence(out, rule.rule4.pence);
            out.key("total_pence");
            WritePence(out, rule.rule4.total);
            out.key("capped").boolean(rule.rule4.capped());
            out.key("waived").boolean(rule.rule4.waived);
            if (rule.fromWithdrawn && selection != nullptr) {
                out.key("withdrawn").open('[');
                for (const std::string& price : selection->withdrawn)
                    out.text(price);
                out.close(']');
            }
            break;
        case AppliedRule::Kind::BestOdds:
            out.key("rule").text("best_odds");
            out.key("selection").number(rule.selection);
            out.key("paid_at").text("sp");
            out.key("sp").text(selection != nullptr ? selection->startingPrice : std::string());
            break;
        case AppliedRule::Kind::PlaceTerms: {
            out.key("rule").text("place_terms");
            out.key("selection").number(rule.selection);
            if (selection != nullptr && selection->runners)
                out.key("runners").number(*selection->runners);
            out.key("handicap").boolean(selection != nullptr && selection->handicap);
            out.key("terms").text(WholeNumberText(rule.field.terms.numerator) + "/" +
                                  WholeNumberText(rule.field.terms.denominator));
            out.key("places").number(rule.field.places);
            out.key("win_only").boolean(rule.field.winOnly);
            break;
        }
        case AppliedRule::Kind::OneWinnerBonus:
            out.key("rule").text("bonus");
            out.key("bonus").text("one_winner");
            out.key("selection").number(rule.selection);
            out.key("multiple")
                .number(static_cast<double>(rule.factor.numerator) /
                        static_cast<double>(rule.factor.denominator));
            out.key("amount").text(UnitsText(RoundToUnits(rule.amount, digits, rounding), digits));
            break;
        case AppliedRule::Kind::AllWinnersBonus:
            out.key("rule").text("bonus");
            out.key("bonus").text("all_winners");
            out.key("percent").number(static_cast<double>(rule.factor.numerator) /
                                      static_cast<double>(rule.factor.denominator));
            out.key("amount").text(UnitsText(RoundToUnits(rule.amount, digits, rounding), digits));
            break;
        case AppliedRule::Kind::MaxPayout:
            out.key("rule").text("max_payout");
            out.key("max_payout").text(input.slip.rules.maxPayout);
            out.key("taken_off").text(UnitsText(RoundToUnits(rule.amount, digits, rounding), digits));
            break;
        }
        out.close('}');
    }
    out.close(']');
}

// A set of conventions as one object of their names: {} for the slip as written.
void WriteConventions(JsonWriter& out, const ConventionSet& set) {
    out.open('{');
    for (const Convention convention : set.conventions()) {
        const ConventionName name = NameOf(convention, set);
        out.key(name.key);
        if (name.isTrue)
            out.boolean(true);
        else if (name.text.empty())
            out.number(name.number);
        else
            out.text(name.text);
    }
    out.close('}');
}

void WriteExplained(JsonWriter& out, const ExplainedReturns& returns, int digits, bool difference) {
    out.open('{');
    out.key("conventions");
    WriteConventions(out, returns.conventions);
    out.key("returns").text(UnitsText(returns.shown, digits));
    if (difference)
        out.key("difference").text(UnitsText(returns.difference, digits));
    out.close('}');
}

// The explanation of the amount paid: the amount, the slip's returns as written, each set of
// conventions that pays it, and without one the three closest.
void WriteExplanation(JsonWriter& out, const Explanation& explanation, int digits) {
    out.key("explanation").open('{');
    out.key("paid").text(UnitsText(explanation.paid, digits));
    out.key("as_written").text(UnitsText(explanation.asWritten.shown, digits));
    out.key("matches").open('[');
    for (const ExplainedReturns& match : explanation.matches)
        WriteExplained(out, match, digits, false);
    out.close(']');
    out.key("closest").open('[');
    for (const ExplainedReturns& closest : explanation.closest)
        WriteExplained(out, closest, digits, true);
    out.close(']');
    out.close('}');
}

void WritePending(JsonWriter& out, const PendingRange& pending, int digits, Rounding rounding) {
    const auto amount = [&](const Exact& value) {
        return UnitsText(RoundToUnits(value, digits, rounding), digits);
    };
    out.key("pending").open('{');
    out.key("selections").number(pending.selections);
    out.key("least").text(amount(pending.least));
    out.key("most").text(amount(pending.most));
    out.key("all_win").text(amount(pending.allWin));
    out.close('}');
}

// What a slip's rules, its paid amount and its pending selections add to its JSON: each only
// where the slip has it.
void WriteSlipNotes(JsonWriter& out, const SettledSlip& settled, const SlipInput* input) {
    if (input == nullptr)
        return;
    if (!settled.settlement.rulesApplied.empty())
        WriteRulesApplied(out, settled.settlement, *input);
    if (settled.explanation)
        WriteExplanation(out, *settled.explanation, input->region.currencyDigits);
    if (settled.pending)
        WritePending(out, *settled.pending, input->region.currencyDigits, input->slip.rounding);
}

void AppendJsonOutput(std::string& output, const SettledSlip& settled, const std::optional<SlipId>& id,
                      const SlipInput* input) {
    const Settlement& settlement = settled.settlement;
    JsonWriter out(output);
    out.open('{');
    WriteId(out, id);
    out.key("win_count").number(settlement.win.count);
    out.key("place_count").number(settlement.place.count);
    thread_local ListedReturns listed;
    listed.clear();
    out.key("win");
    WritePassReturns(out, settlement, Pass::Win, listed);
    out.key("place");
    WritePassReturns(out, settlement, Pass::Place, listed);
    // The settled bet's fields: "bet", "bets" and the totals, with "outlay" and "profit".
    out.key("bet").text(settlement.bet->name);
    out.key("bets").number(static_cast<int>(settlement.bets));
    WriteTotals(out, settlement);
    WriteMoney(out, settled);
    WriteSlipNotes(out, settled, input);
    out.key("lines").open('[');
    // The report as the text and RTF outputs write it: a named bet's bets line, and the notes.
    JsonLinesView lines(out, listed);
    if (settled.allPending) {
        lines.clear();
        AppendReportNotes(lines, settled.notes);
    } else {
        WriteSettlementReport(lines, settlement, settled.region, settlement.rounding, settled.notes);
    }
    out.close(']');
    out.close('}');
}

void AppendJsonOutput(std::string& output, const SettledSlip& settled, const std::optional<SlipId>& id) {
    AppendJsonOutput(output, settled, id, nullptr);
}

std::string WriteJsonOutput(const SettledSlip& settled, const std::optional<SlipId>& id) {
    std::string text;
    text.reserve(std::size_t{32} * 1024);
    AppendJsonOutput(text, settled, id);
    return text;
}

void AppendJsonError(std::string& output, std::string_view message, const std::optional<SlipId>& id,
                     ErrorCode code) {
    JsonWriter out(output);
    out.open('{');
    WriteId(out, id);
    out.key("error_code").word(ErrorCodeName(code));
    out.key("error").text(message).close('}');
}

std::string WriteJsonError(std::string_view message, ErrorCode code) {
    std::string text;
    AppendJsonError(text, message, {}, code);
    return text;
}

void AppendTotalsOutput(std::string& output, const SettledSlip& settled, const std::optional<SlipId>& id,
                        const SlipInput* input) {
    const Settlement& settlement = settled.settlement;
    JsonWriter out(output);
    out.open('{');
    WriteId(out, id);
    out.key("bet").text(settlement.bet->name);
    out.key("bets").number(static_cast<int>(settlement.bets));
    out.key("win_count").number(settlement.win.count);
    out.key("place_count").number(settlement.place.count);
    WriteTotals(out, settlement);
    WriteMoney(out, settled);
    WriteSlipNotes(out, settled, input);
    out.close('}');
}

void AppendTotalsOutput(std::string& output, const SettledSlip& settled, const std::optional<SlipId>& id) {
    AppendTotalsOutput(output, settled, id, nullptr);
}

void AppendCsvRow(std::string& out, const SettledSlip& settled, const SlipInput& input) {
    const Settlement& settlement = settled.settlement;
    if (input.id)
        AppendCsvId(out, *input.id);
    out += ',';
    out += settlement.bet->name;
    out += ',';
    AppendWholeNumber(out, static_cast<long long>(settlement.bets));
    out += ',';
    AppendCsvAmount(out, settled, settled.money.outlay);
    out += ',';
    AppendCsvAmount(out, settled, settled.money.win);
    out += ',';
    AppendCsvAmount(out, settled, settled.money.place);
    out += ',';
    AppendCsvAmount(out, settled, settled.money.returns);
    out += ',';
    AppendCsvAmount(out, settled, settled.money.profit);
    out += ',';
    // The amount paid, and the names of the first set of conventions that explain it.
    if (settled.explanation) {
        const int digits = input.region.currencyDigits;
        out += UnitsText(settled.explanation->paid, digits);
        out += ',';
        if (!settled.explanation->matches.empty())
            AppendCsvField(out, JoinedNames(settled.explanation->matches.front().conventions));
    } else {
        out += ',';
    }
    out += ",,";
}

void AppendCsvError(std::string& out, std::string_view message, const std::optional<SlipId>& id,
                    ErrorCode code) {
    if (id)
        AppendCsvId(out, *id);
    out += ",,,,,,,,,,";
    out += ErrorCodeName(code);
    out += ',';
    AppendCsvField(out, message);
}

void AppendResultLine(std::string& out, OutputFormat format, const SettledSlip& settled,
                      const SlipInput& input) {
    switch (format) {
    case OutputFormat::Totals:
        return AppendTotalsOutput(out, settled, input.id, &input);
    case OutputFormat::Csv:
        return AppendCsvRow(out, settled, input);
    default:
        return AppendJsonOutput(out, settled, input.id, &input);
    }
}

void AppendErrorLine(std::string& out, OutputFormat format, std::string_view message,
                     const std::optional<SlipId>& id, ErrorCode code) {
    if (format == OutputFormat::Csv)
        AppendCsvError(out, message, id, code);
    else
        AppendJsonError(out, message, id, code);
}

} // namespace tallimo::cli
