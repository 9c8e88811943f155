#include "cli/Output.h"

#include "cli/JsonWriter.h"
#include "engine/NamedBets.h"
#include "engine/NumberText.h"
#include "engine/ResultTables.h"
#include "report/NumberFormat.h"
#include "report/ReturnsReport.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace tallimo::cli {

namespace {

void WritePassReturns(JsonWriter& out, const ResultTables& tables, int count, FoldRange folds, bool winPass) {
    out.open('{');
    for (int k = std::max(folds.first, 1); k <= std::min(folds.last, kMaxSelections); ++k) {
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

void WriteLine(JsonWriter& out, const Paragraph& paragraph) {
    // A report line is one run; a line with no run at all takes the view's base format.
    const TextFormat format = paragraph.runs.empty() ? TextFormat{} : paragraph.runs.front().format;
    out.open('{');
    if (paragraph.runs.size() == 1)
        out.key("text").text(paragraph.runs.front().text);
    else
        out.key("text").text(paragraph.text());
    thread_local LineFormats formats;
    out.raw(formats.fields(format, paragraph.alignment));
    out.close('}');
}

} // namespace

std::string WriteTextOutput(const Document& report) {
    std::string text;
    for (const Paragraph& paragraph : report.paragraphs) {
        for (const TextRun& run : paragraph.runs)
            text += run.text;
        text += '\n';
    }
    return text;
}

std::string WriteBetsLine(const Returns& returns, const RegionalSettings& region) {
    std::string line = "Bets: ";
    AppendWholeNumber(line, returns.lines);
    line += "  Outlay: ";
    line += FormatMoney(returns.outlay, region);
    line += "  Profit: ";
    line += FormatMoney(returns.profit, region);
    return line;
}

void AppendJsonOutput(std::string& output, const Returns& returns) {
    const int winCount = returns.counts.winCount;
    const int placeCount = returns.counts.placeCount;
    const ReportTotals& totals = returns.totals;

    JsonWriter out(output);
    out.open('{');
    out.key("win_count").number(winCount);
    out.key("place_count").number(placeCount);
    out.key("win");
    WritePassReturns(out, returns.tables, winCount, returns.counts.winFolds, true);
    out.key("place");
    WritePassReturns(out, returns.tables, placeCount, returns.counts.placeFolds, false);
    // The settled bet's fields: "bet", "bets" and the totals, with "outlay" and "profit".
    // Without a named bet the win, place and grand totals are null where the report writes
    // none; a named bet's are all numbers.
    const bool named = returns.betNamed;
    const auto reported = [named](bool written, double value) {
        return named || written ? std::optional(value) : std::nullopt;
    };
    out.key("bet").text(returns.bet);
    out.key("bets").number(returns.lines);
    out.key("totals").open('{');
    out.key("win").amount(reported(!returns.counts.winFolds.empty(), totals.win));
    out.key("place").amount(reported(!returns.counts.placeFolds.empty(), totals.place));
    out.key("grand").amount(
        reported(totals.grand.has_value(), totals.grand.value_or(totals.win + totals.place)));
    out.key("outlay").number(returns.outlay);
    out.key("profit").number(returns.profit);
    out.close('}');
    out.key("lines").open('[');
    for (const Paragraph& paragraph : returns.report.paragraphs)
        WriteLine(out, paragraph);
    out.close(']');
    out.close('}');
}

std::string WriteJsonOutput(const Returns& returns) {
    std::string text;
    text.reserve(std::size_t{32} * 1024);
    AppendJsonOutput(text, returns);
    return text;
}

void AppendJsonError(std::string& output, std::string_view message) {
    JsonWriter(output).open('{').key("error").text(message).close('}');
}

std::string WriteJsonError(std::string_view message) {
    std::string text;
    AppendJsonError(text, message);
    return text;
}

} // namespace tallimo::cli
