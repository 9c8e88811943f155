#include "cli/SlipReader.h"

#include "cli/JsonEvents.h"
#include "cli/JsonWriter.h"
#include "cli/ProblemText.h"
#include "cli/Quoting.h"
#include "engine/Bets.h"
#include "engine/Errors.h"
#include "engine/NumberText.h"
#include "engine/PriceParsing.h"
#include "engine/SettlementTerms.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tallimo::cli {

namespace {

// ---------------------------------------------------------------------------------------
// The fields of a slip: one table for each kind of object, each field with its help.

enum class Key {
    Id,
    Stake,
    TotalStake,
    FreeBet,
    Rounding,
    EachWayRule,
    Mode,
    Bet,
    Selections,
    Region,
    Price,
    Decimal,
    American,
    Result,
    Terms,
    Rule4,
    Places,
    DeadHeat,
    Tied,
    Position,
    DecimalSeparator,
    Thousands,
    Currency,
    Layout,
    Digits,
    Rules,
    Paid,
    StartingPrice,
    Withdrawn,
    Runners,
    Handicap,
    BestOdds,
    Rule4Cap,
    Rule4WaivedBelow,
    Rule4BetweenBands,
    Rule4WinOnly,
    PlaceTermsRule,
    Bonus,
    BonusVoidCancels,
    MaxPayout,
    BonusBet,
    OneWinner,
    AllWinners,
};

struct FieldRule {
    std::string_view name;
    Key key;
    std::string_view help;
};

constexpr std::array kSlipFields{
    FieldRule{"id", Key::Id,
              "the slip's own id, a string of at most 256 bytes without control or bidirectional characters, "
              "or a number, repeated as written first in the JSON, totals, CSV and --compare json outputs "
              "and in a batch's error lines (not in text or rtf)"},
    FieldRule{"stake", Key::Stake,
              "the stake per line as text with the region's decimal separator, or a JSON number with a "
              "\".\" point whatever the region (default \"0.50\")"},
    FieldRule{"total_stake", Key::TotalStake,
              "instead of \"stake\", the whole stake as text or a JSON number, split exactly over the "
              "lines (each way over both parts)"},
    FieldRule{"free_bet", Key::FreeBet,
              "true for a free bet: each line pays its return less its stake, or 0, and the outlay is 0 "
              "(default false)"},
    FieldRule{"mode", Key::Mode, "\"win\" (the default) or \"each-way\""},
    FieldRule{"each_way_rule", Key::EachWayRule, ""},
    FieldRule{"rounding", Key::Rounding, ""},
    FieldRule{"bet", Key::Bet, "the bet to settle (see --list-bets): "},
    FieldRule{"selections", Key::Selections,
              "an array of up to 8 entries, each null (not entered) or an object of:"},
    FieldRule{"region", Key::Region,
              "the number and money formats, each field left out taken from the locale:"},
    FieldRule{"rules", Key::Rules,
              "the bookmaker's rules: the name of a rule profile (see RULE PROFILES), or an object of the "
              "profile's fields; the slip's own fields win over them"},
    FieldRule{"paid", Key::Paid,
              "the amount the bookmaker paid, such as \"33.64\", with a \".\" point: the conventions that "
              "explain it are given after the report"},
};
constexpr std::array kSelectionFields{
    FieldRule{"price", Key::Price,
              "the price as typed: \"6/4\", \"6-4\", \"1.50\", \"evs\" or \"evens\" for 1/1, \"nr\" for a "
              "non-runner"},
    FieldRule{"decimal", Key::Decimal,
              "decimal odds instead of \"price\": \"2.50\", with a \".\" point or the region's"},
    FieldRule{"american", Key::American, "American odds instead of \"price\": \"+150\", \"-200\""},
    FieldRule{"result", Key::Result, ""},
    FieldRule{"terms", Key::Terms, "the place terms, \"1/1\" to \"1/10\" (default \"1/5\")"},
    FieldRule{"rule4", Key::Rule4,
              "a Rule 4 deduction in pence, 0 to 90, off the winnings in both passes; or a list of them, "
              "[25, 10], which add up to at most 90"},
    FieldRule{"places", Key::Places, "the places paid, 1 or more: a dead heat in the place pass needs them"},
    FieldRule{"dead_heat", Key::DeadHeat, "a dead heat, an object of:"},
    FieldRule{"sp", Key::StartingPrice,
              "the starting price, written as the price is (a \".\" point taken as well as the region's): "
              "with the rules' best odds the longer of the two is paid"},
    FieldRule{"withdrawn", Key::Withdrawn,
              "a list of the prices, written as the price is, of the runners withdrawn from the race: the "
              "Rule 4 deduction from the published scale, instead of \"rule4\""},
    FieldRule{"runners", Key::Runners,
              "the runners that started, 2 or more: with the rules' place terms by the field, they set the "
              "terms and places where the selection gives none"},
    FieldRule{"handicap", Key::Handicap, "true for a handicap, for the place terms by the field"},
};
constexpr std::array kDeadHeatFields{
    FieldRule{"tied", Key::Tied, "the runners tied, 2 or more"},
    FieldRule{"position", Key::Position, "the position they tied for, 1 for the win"},
};
// A rule profile: a file's object, or a slip's "rules".
constexpr std::array kRuleFields{
    FieldRule{"best_odds", Key::BestOdds,
              "true: a selection with an \"sp\" is paid at the better of its price and its SP (default "
              "false)"},
    FieldRule{"rule4_cap", Key::Rule4Cap,
              "the most, in pence, that the Rule 4 deductions on one selection take, 0 to 90 (default 90)"},
    FieldRule{"rule4_waived_below", Key::Rule4WaivedBelow,
              "a total deduction under this many pence is not taken, 0 to 90 (default 0; 10 waives 5p)"},
    FieldRule{"rule4_between_bands", Key::Rule4BetweenBands, ""},
    FieldRule{"rule4_win_only", Key::Rule4WinOnly,
              "true: Rule 4 is taken off the win part only (default false)"},
    FieldRule{"place_terms", Key::PlaceTermsRule, ""},
    FieldRule{"bonus", Key::Bonus,
              "the bonuses of \"lucky15\", \"lucky31\" and \"lucky63\", each an object of:"},
    FieldRule{"bonus_void_cancels", Key::BonusVoidCancels,
              "false: a void selection or a non-runner keeps the bonus (default true)"},
    FieldRule{"max_payout", Key::MaxPayout,
              "the most the slip can win, its returns less its outlay, such as \"10000.00\" with a \".\" "
              "point; the stake comes back on top"},
    FieldRule{"rounding", Key::Rounding, "the slip's rounding where it gives none"},
    FieldRule{"each_way_rule", Key::EachWayRule, "the slip's each-way rule where it gives none"},
};
constexpr std::array kBonusFields{
    FieldRule{"lucky15", Key::BonusBet, ""},
    FieldRule{"lucky31", Key::BonusBet, ""},
    FieldRule{"lucky63", Key::BonusBet, ""},
};
static_assert(kBonusFields.size() == kBonusBets.size());
constexpr std::array kBonusBetFields{
    FieldRule{"one_winner", Key::OneWinner,
              "the multiple of the odds at which a lone winner's win single is paid, more than 1 and at "
              "most 100 (2: double odds)"},
    FieldRule{"all_winners", Key::AllWinners,
              "the percentage of the win part's winnings (its returns less its stake) added when every "
              "selection wins, 0 to 100"},
};

constexpr std::array kRegionFields{
    FieldRule{"decimal", Key::DecimalSeparator,
              "the decimal separator, one character, no control or bidirectional character"},
    FieldRule{"thousands", Key::Thousands, "the thousands separator, one character or \"\" for none"},
    FieldRule{"currency", Key::Currency,
              "the currency symbol, at most 16 characters, no control or bidirectional character"},
    FieldRule{"layout", Key::Layout, "0 \"£1\", 1 \"1£\", 2 \"£ 1\", 3 \"1 £\""},
    FieldRule{"digits", Key::Digits, "the decimals of money amounts, 0 to 99"},
};

// Whether two texts are the same. A slip's names and words are at most sixteen bytes: they are
// compared as two overlapping words of eight or of four bytes, or byte by byte below four,
// without a call to compare them.
inline bool SameText(std::string_view name, std::string_view text) {
    const std::size_t size = name.size();
    if (size != text.size())
        return false;
    const char* const a = name.data();
    const char* const b = text.data();
    const auto same = [a, b]<typename Word>(std::size_t at) {
        Word x{};
        Word y{};
        std::memcpy(&x, a + at, sizeof(Word));
        std::memcpy(&y, b + at, sizeof(Word));
        return x == y;
    };
    if (size >= 8)
        return size <= 16 ? same.template operator()<std::uint64_t>(0) &&
                                same.template operator()<std::uint64_t>(size - 8)
                          : name == text;
    if (size >= 4)
        return same.template operator()<std::uint32_t>(0) &&
               same.template operator()<std::uint32_t>(size - 4);
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The fields of one table found by their names with one probe: each name has a slot from
// its length and its first and last bytes (the bets of "bonus" differ in their last), with the
// length's multiplier chosen as the table is built
// so that no two of its names share a slot. The table stays where each field's rule is.
class FieldIndex {
public:
    template <std::size_t N>
    constexpr explicit FieldIndex(const std::array<FieldRule, N>& fields)
        : m_fields(fields) {
        static_assert(N < kNone);
        for (m_multiplier = 1; m_multiplier < kSlots; ++m_multiplier)
            if (fill())
                return;
        m_multiplier = 0;
    }

    // Whether each name of the table has a slot of its own.
    constexpr bool complete() const { return m_multiplier != 0; }

    // The field of that name, or none.
    const FieldRule* find(std::string_view name) const {
        const std::uint8_t slot = m_slots[Slot(name, m_multiplier)];
        if (slot == kNone || !SameText(m_fields[slot].name, name))
            return nullptr;
        return &m_fields[slot];
    }

    std::size_t indexOf(const FieldRule& field) const {
        return static_cast<std::size_t>(&field - m_fields.data());
    }

private:
    static constexpr std::size_t kSlots = 64;
    static constexpr std::uint8_t kNone = 0xFF;

    static constexpr std::size_t Slot(std::string_view name, std::size_t multiplier) {
        const std::size_t first = name.empty() ? 0 : static_cast<unsigned char>(name.front());
        const std::size_t last = name.empty() ? 0 : static_cast<unsigned char>(name.back());
        return (first + last + name.size() * multiplier) % kSlots;
    }

    constexpr bool fill() {
        m_slots.fill(kNone);
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            std::uint8_t& slot = m_slots[Slot(m_fields[i].name, m_multiplier)];
            if (slot != kNone)
                return false;
            slot = static_cast<std::uint8_t>(i);
        }
        return true;
    }

    std::span<const FieldRule> m_fields;
    std::size_t m_multiplier = 1;
    std::array<std::uint8_t, kSlots> m_slots{};
};

constexpr FieldIndex kSlipFieldIndex(kSlipFields);
constexpr FieldIndex kSelectionFieldIndex(kSelectionFields);
constexpr FieldIndex kDeadHeatFieldIndex(kDeadHeatFields);
constexpr FieldIndex kRegionFieldIndex(kRegionFields);
constexpr FieldIndex kRuleFieldIndex(kRuleFields);
constexpr FieldIndex kBonusFieldIndex(kBonusFields);
constexpr FieldIndex kBonusBetFieldIndex(kBonusBetFields);
static_assert(kSlipFieldIndex.complete() && kSelectionFieldIndex.complete() &&
              kDeadHeatFieldIndex.complete() && kRegionFieldIndex.complete() && kRuleFieldIndex.complete() &&
              kBonusFieldIndex.complete() && kBonusBetFieldIndex.complete());
static_assert(kRuleFields.size() <= 32, "a profile's fields given are bits of RuleProfile::given");

// A slip's word for one of the engine's values.
template <typename Value>
struct Word {
    std::string_view text;
    Value value;
};

constexpr std::array kModes{Word<Mode>{"win", Mode::WinOnly}, Word<Mode>{"each-way", Mode::EachWay}};
constexpr std::array kRoundings{Word<Rounding>{"nearest", Rounding::Nearest},
                                Word<Rounding>{"down", Rounding::Down}};
constexpr std::array kEachWayRules{Word<EachWayRule>{"win-and-place", EachWayRule::WinAndPlace},
                                   Word<EachWayRule>{"all-each-way", EachWayRule::AllEachWay}};
constexpr std::array kResults{Word<Result>{"won", Result::Won}, Word<Result>{"placed", Result::Placed},
                              Word<Result>{"lost", Result::Lost}, Word<Result>{"void", Result::Void},
                              Word<Result>{"pending", Result::Pending}};
constexpr std::array kBetweenBands{Word<BetweenBands>{"smaller-deduction", BetweenBands::SmallerDeduction},
                                   Word<BetweenBands>{"larger-deduction", BetweenBands::LargerDeduction}};
constexpr std::array kPlaceTermsRules{Word<bool>{"as-given", false}, Word<bool>{"by-field", true}};

// The most withdrawn runners a selection lists.
constexpr std::size_t kMostWithdrawn = 40;

// "\"a\", \"b\" or \"c\"", the first marked as the default when it is one.
template <typename Value, std::size_t N>
std::string WordList(const std::array<Word<Value>, N>& words, bool firstIsDefault) {
    std::string list;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            list += i + 1 == N ? " or " : ", ";
        list += '"';
        list += words[i].text;
        list += '"';
        if (i == 0 && firstIsDefault)
            list += " (the default)";
    }
    return list;
}

// The names of every bet, each quoted, separated by ", ", aliases after their bet.
std::string BetNameList() {
    std::string list;
    for (const BetDefinition& bet : Bets()) {
        for (const std::string_view name : {bet.name, bet.alias}) {
            if (name.empty())
                continue;
            if (!list.empty())
                list += ", ";
            list += '"';
            list += name;
            list += '"';
        }
    }
    return list;
}

// ---------------------------------------------------------------------------------------
// Region values the slip may not give: they would corrupt the numbers as a separator, or the
// report's lines as part of the currency symbol.

bool IsControl(char32_t c) {
    return IsControlCharacter(c) || IsBidiControl(c);
}

bool IsDigitOrSign(char32_t c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

bool IsWhiteSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The one character of a separator (IsSingleCharacter has been checked).
char32_t CodePointOf(std::string_view text) {
    return DecodeUtf8(text, 0)->codePoint;
}

const char* DecimalSeparatorProblem(std::string_view text) {
    if (!IsSingleCharacter(text))
        return "must be exactly one character";
    const char32_t c = CodePointOf(text);
    if (IsDigitOrSign(c) || IsWhiteSpace(c) || IsControl(c))
        return "must not be a digit, a sign, white space, a control character or a bidirectional control";
    return nullptr;
}

const char* ThousandsSeparatorProblem(std::string_view text) {
    if (!text.empty() && !IsSingleCharacter(text))
        return "must be one character or empty";
    // Spaces, the no-break space and the narrow no-break space group digits in many
    // regions; only a digit, a sign or a control character corrupts the numbers.
    if (!text.empty() && (IsDigitOrSign(CodePointOf(text)) || IsControl(CodePointOf(text))))
        return "must not be a digit, a sign, a control character or a bidirectional control";
    return nullptr;
}

// The characters of a text that is valid UTF-8.
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

// Whether the text, valid UTF-8, holds a control character or a bidirectional control.
bool HoldsControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Utf8Character> character = DecodeUtf8(text, i);
        if (!character || IsControl(character->codePoint))
            return true;
        i += character->length;
    }
    return false;
}

const char* CurrencySymbolProblem(std::string_view text) {
    if (!IsPrintableText(text) || HoldsControl(text))
        return "must not hold a control character or a bidirectional control";
    if (CharacterCount(text) > kMaxCurrencyCharacters)
        return "must be at most 16 characters";
    return nullptr;
}
static_assert(kMaxCurrencyCharacters == 16, "the message gives the bound");

// A number of the slip's in the region's decimal separator: a text with a "." point and none of
// the region's has its points written as the region's, so that "3.50" reads the same on every
// host; any other text as it is.
std::string WithRegionPoint(std::string_view text, std::string_view separator) {
    if (separator == "." || text.find('.') == std::string_view::npos ||
        text.find(separator) != std::string_view::npos)
        return std::string(text);
    std::string written;
    for (const char c : text) {
        if (c == '.')
            written += separator;
        else
            written += c;
    }
    return written;
}

// The slip's "id": a string of at most kMaxIdBytes bytes without a control character or a
// bidirectional control, or a number exactly as written; the problem's words when it is not.
std::optional<SlipId> ReadId(const JsonScalar& value, std::string& problem) {
    if (value.kind != JsonScalar::Kind::String && !value.isNumber()) {
        problem = "id: must be a string or a number, not " + std::string(value.typeName());
        return std::nullopt;
    }
    // The readers give "-0" as a signed 0, its digits as "0"; every other whole number is
    // written in JSON as its digits are.
    const std::string_view text =
        value.kind == JsonScalar::Kind::Integer && value.integer == 0 ? std::string_view("-0") : value.text;
    if (text.size() > kMaxIdBytes) {
        problem = "id: at most " + WholeNumberText(static_cast<long long>(kMaxIdBytes)) + " bytes";
        return std::nullopt;
    }
    if (value.kind == JsonScalar::Kind::String && HoldsControl(text)) {
        problem = "id: must not hold a control character or a bidirectional control";
        return std::nullopt;
    }
    SlipId id;
    id.text = text;
    if (value.isNumber())
        id.json = text;
    else
        JsonWriter(id.json).text(text);
    return id;
}

// The top-level "id" of a slip whose reading stopped at a problem before it: every other value
// passed over.
class IdFinder final : public JsonEvents {
public:
    const std::optional<SlipId>& id() const { return m_id; }

    void startObject() override { ++m_depth; }
    void endObject() override { --m_depth; }
    void startArray() override { ++m_depth; }
    void endArray() override { --m_depth; }
    void key(std::string_view name) override { m_atId = m_depth == 1 && name == "id"; }
    void scalar(const JsonScalar& value) override {
        if (!m_atId || m_depth != 1)
            return;
        m_atId = false;
        std::string problem;
        m_id = ReadId(value, problem);
    }

private:
    int m_depth = 0;
    bool m_atId = false;
    std::optional<SlipId> m_id;
};

// ---------------------------------------------------------------------------------------
// The builder: the reader hands over each value as it comes, and the slip is filled from
// them, without building a document. A problem is thrown as CliError at the value that has
// it, naming the field.

using Scalar = JsonScalar;

constexpr int kMostWholeNumber = std::numeric_limits<int>::max();

// The profile's fields given over the rules, field by field.
void ApplyGiven(Rules& rules, const RuleProfile& profile) {
    const Rules& given = profile.rules;
    for (std::size_t i = 0; i < kRuleFields.size(); ++i) {
        if (!profile.given.test(i))
            continue;
        switch (kRuleFields[i].key) {
        case Key::BestOdds:
            rules.bestOdds = given.bestOdds;
            break;
        case Key::Rule4Cap:
            rules.rule4CapPence = given.rule4CapPence;
            break;
        case Key::Rule4WaivedBelow:
            rules.rule4WaivedBelowPence = given.rule4WaivedBelowPence;
            break;
        case Key::Rule4BetweenBands:
            rules.rule4BetweenBands = given.rule4BetweenBands;
            break;
        case Key::Rule4WinOnly:
            rules.rule4WinOnly = given.rule4WinOnly;
            break;
        case Key::PlaceTermsRule:
            rules.placeTermsByField = given.placeTermsByField;
            break;
        case Key::Bonus:
            rules.luckyBonuses = given.luckyBonuses;
            break;
        case Key::BonusVoidCancels:
            rules.bonusVoidCancels = given.bonusVoidCancels;
            break;
        case Key::MaxPayout:
            rules.maxPayout = given.maxPayout;
            break;
        case Key::Rounding:
            rules.rounding = given.rounding;
            break;
        case Key::EachWayRule:
            rules.eachWayRule = given.eachWayRule;
            break;
        default:
            break;
        }
    }
}

class SlipBuilder final : public JsonEvents {
public:
    // A slip's builder, its rules starting from the defaults' profile where one is given.
    SlipBuilder(const RegionalSettings& environment, const SlipDefaults& defaults)
        : m_input{.slip = {}, .region = environment, .id = std::nullopt, .paid = defaults.paid}
        , m_ignoreUnknown(defaults.ignoreUnknown) {
        if (defaults.rules)
            m_input.slip.rules = defaults.rules->rules;
    }

    // A rule profile's builder: the text's object is the profile's, and its messages begin with
    // the label, such as "rules \"standard\"".
    explicit SlipBuilder(std::string profileLabel)
        : m_input{.slip = {}, .region = {}, .id = std::nullopt, .paid = std::nullopt}
        , m_root(Object::Rules)
        , m_profileLabel(std::move(profileLabel)) {}

    const std::optional<SlipId>& id() const { return m_input.id; }

    // The code of the problem the builder has just thrown: of the field whose value it was at,
    // or the one the problem gave.
    ErrorCode problemCode() const {
        if (m_code)
            return *m_code;
        if (m_frames.empty())
            return ErrorCode::Json;
        const Frame& top = m_frames.back();
        switch (top.object) {
        case Object::Region:
            return ErrorCode::Region;
        case Object::Rules:
        case Object::Bonus:
        case Object::BonusBet:
            return ErrorCode::Rules;
        case Object::Selections:
            return ErrorCode::Selections;
        case Object::DeadHeat:
            return ErrorCode::DeadHeat;
        case Object::Rule4List:
            return ErrorCode::Rule4;
        case Object::WithdrawnList:
            return ErrorCode::Withdrawn;
        default:
            break;
        }
        return top.field != nullptr ? CodeOf(top.field->key) : ErrorCode::Usage;
    }

    SlipInput finish() {
        if (!m_stakeGiven)
            m_input.slip.stake = DefaultStake(m_input.region.decimalSeparator);
        else if (m_stakeNumber)
            m_input.slip.stake = WithRegionPoint(*m_stakeNumber, m_input.region.decimalSeparator);
        // Decimal and American odds and an SP take a "." point as well as the region's, whichever
        // region the slip ends up with.
        for (std::optional<Selection>& selection : m_input.slip.selections) {
            if (!selection)
                continue;
            if (selection->format != PriceFormat::Fractional)
                selection->price = WithRegionPoint(selection->price, m_input.region.decimalSeparator);
            selection->startingPrice =
                WithRegionPoint(selection->startingPrice, m_input.region.decimalSeparator);
        }
        m_input.slip.decimalSeparator = m_input.region.decimalSeparator;
        // The rules' rounding and each-way rule where the slip gives none of its own.
        const Rules& rules = m_input.slip.rules;
        if (!m_roundingGiven && rules.rounding)
            m_input.slip.rounding = *rules.rounding;
        if (!m_eachWayRuleGiven && rules.eachWayRule)
            m_input.slip.eachWayRule = *rules.eachWayRule;
        return std::move(m_input);
    }

    RuleProfile finishProfile() {
        if (!m_profileRead)
            throw CliError(m_profileLabel + ": must be a JSON object");
        return {m_input.slip.rules, std::bitset<32>(m_profileGiven)};
    }

    void startObject() override {
        if (skipping(1))
            return;
        if (m_frames.empty()) {
            m_frames.push_back(Open(m_root));
            return;
        }
        Frame& top = m_frames.back();
        if (top.object == Object::Selections) {
            startSelection();
            return;
        }
        if (top.object == Object::Rule4List)
            refuse(top, Field::Rule4, Rule::OutOfRange);
        if (top.object == Object::WithdrawnList)
            throw CliError(Where(top) + "withdrawn must be a list of prices, not object");
        switch (top.field->key) {
        case Key::DeadHeat:
            m_frames.push_back(Open(Object::DeadHeat, top.selection));
            return;
        case Key::Region:
            m_frames.push_back(Open(Object::Region));
            return;
        case Key::Rules:
            m_frames.push_back(Open(Object::Rules));
            return;
        case Key::Bonus:
            m_frames.push_back(Open(Object::Bonus));
            return;
        case Key::BonusBet:
            m_frames.push_back(
                Open(Object::BonusBet, static_cast<int>(kBonusFieldIndex.indexOf(*top.field))));
            return;
        default:
            wrongType(top, "object");
        }
    }

    void endObject() override {
        if (skipping(-1))
            return;
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        if (frame.object == Object::Rules && m_frames.empty()) {
            m_profileGiven = frame.seen;
            m_profileRead = true;
        }
        switch (frame.object) {
        case Object::Selection:
            endSelection(frame);
            break;
        case Object::DeadHeat:
            endDeadHeat(frame);
            break;
        case Object::Region:
            endRegion();
            break;
        default:
            break;
        }
    }

    void startArray() override {
        if (skipping(1))
            return;
        if (m_frames.empty())
            throw CliError(TopLevel() + "array");
        Frame& top = m_frames.back();
        if (top.object == Object::Selections) {
            const Frame entry = Open(Object::Selection, static_cast<int>(top.seen) + 1);
            throw CliError(Where(entry) + "must be null or an object, not array");
        }
        if (top.object == Object::Rule4List)
            refuse(top, Field::Rule4, Rule::OutOfRange);
        if (top.object == Object::WithdrawnList)
            throw CliError(Where(top) + "withdrawn must be a list of prices, not array");
        if (top.field->key == Key::Withdrawn) {
            Frame list = Open(Object::WithdrawnList, top.selection);
            list.field = top.field;
            m_frames.push_back(list);
            m_selection.withdrawn.clear();
            return;
        }
        if (top.object != Object::Selections && top.field->key == Key::Selections) {
            m_frames.push_back(Open(Object::Selections));
            return;
        }
        if (top.field->key == Key::Rule4) {
            // Deductions for several withdrawn runners: they add up, to at most 90 pence.
            Frame list = Open(Object::Rule4List, top.selection);
            list.field = top.field;
            m_frames.push_back(list);
            m_selection.rule4Pence = 0.0;
            return;
        }
        wrongType(top, "array");
    }

    void endArray() override {
        if (skipping(-1))
            return;
        if (m_frames.back().object == Object::Rule4List)
            m_selection.rule4Pence = std::min(m_selection.rule4Pence, kMostRule4Pence);
        m_frames.pop_back();
    }

    void key(std::string_view name) override {
        if (m_skipDepth > 0)
            return;
        Frame& top = m_frames.back();
        const FieldIndex& fields = FieldsOf(top.object);
        const FieldRule* const found = fields.find(name);
        if (found == nullptr) {
            // A desk's own field passes, with whatever value it holds, where the option lets it.
            if (m_ignoreUnknown && (top.object == Object::Slip || top.object == Object::Selection)) {
                m_skipDepth = 1;
                return;
            }
            m_code = ErrorCode::Usage;
            throw CliError(Where(top) + "unknown field " + QuoteInput(name));
        }
        const unsigned bit = 1u << static_cast<unsigned>(fields.indexOf(*found));
        if ((top.seen & bit) != 0) {
            m_code = ErrorCode::Usage;
            throw CliError(Where(top) + "field " + QuoteInput(name) + " given more than once");
        }
        top.seen |= bit;
        top.field = found;
    }

    void scalar(const Scalar& value) override {
        if (skipping(0))
            return;
        if (m_frames.empty())
            throw CliError(TopLevel() + std::string(value.typeName()));
        Frame& top = m_frames.back();
        if (top.object == Object::Selections) {
            if (value.kind != Scalar::Kind::Null) {
                const Frame entry = Open(Object::Selection, static_cast<int>(top.seen) + 1);
                throw CliError(Where(entry) + "must be null or an object, not " +
                               std::string(value.typeName()));
            }
            if (top.seen == kMaxSelections)
                throw CliError("selections: at most " + WholeNumberText(kMaxSelections) + " entries");
            ++top.seen; // not entered
            return;
        }
        if (top.object == Object::Rule4List) {
            if (!value.isNumber() || !(value.number >= 0.0 && value.number <= kMostRule4Pence))
                refuse(top, Field::Rule4, Rule::OutOfRange);
            m_selection.rule4Pence += value.number;
            return;
        }
        if (top.object == Object::WithdrawnList) {
            if (value.kind != Scalar::Kind::String)
                throw CliError(Where(top) + "withdrawn must be a list of prices, each a string, not " +
                               std::string(value.typeName()));
            if (m_selection.withdrawn.size() == kMostWithdrawn)
                throw CliError(Where(top) + "withdrawn: at most " +
                               WholeNumberText(static_cast<long long>(kMostWithdrawn)) + " prices");
            m_selection.withdrawn.emplace_back(value.text);
            return;
        }
        store(top, value);
    }

private:
    // Whether the event is part of an unknown field's value that is passed over: `depth` is 1
    // for a value that opens an object or an array, -1 for one that closes it, 0 for a scalar.
    bool skipping(int depth) {
        if (m_skipDepth == 0)
            return false;
        // m_skipDepth is 1 past the value's depth: 1 before the value starts.
        m_skipDepth += depth;
        if (m_skipDepth == 1)
            m_skipDepth = 0; // a scalar, or the value's object or array closed
        return true;
    }

    // The code of a problem in the field's value.
    static ErrorCode CodeOf(Key key) {
        switch (key) {
        case Key::Id:
            return ErrorCode::Id;
        case Key::Stake:
        case Key::TotalStake:
            return ErrorCode::Stake;
        case Key::Bet:
            return ErrorCode::Bet;
        case Key::Selections:
            return ErrorCode::Selections;
        case Key::Region:
        case Key::DecimalSeparator:
        case Key::Thousands:
        case Key::Currency:
        case Key::Layout:
        case Key::Digits:
            return ErrorCode::Region;
        case Key::Paid:
            return ErrorCode::Paid;
        case Key::Price:
        case Key::Decimal:
        case Key::American:
            return ErrorCode::Price;
        case Key::Result:
            return ErrorCode::Result;
        case Key::Terms:
            return ErrorCode::Terms;
        case Key::Rule4:
            return ErrorCode::Rule4;
        case Key::Places:
            return ErrorCode::Places;
        case Key::DeadHeat:
        case Key::Tied:
        case Key::Position:
            return ErrorCode::DeadHeat;
        case Key::StartingPrice:
            return ErrorCode::Sp;
        case Key::Withdrawn:
            return ErrorCode::Withdrawn;
        case Key::Runners:
            return ErrorCode::Runners;
        case Key::Rules:
        case Key::BestOdds:
        case Key::Rule4Cap:
        case Key::Rule4WaivedBelow:
        case Key::Rule4BetweenBands:
        case Key::Rule4WinOnly:
        case Key::PlaceTermsRule:
        case Key::Bonus:
        case Key::BonusVoidCancels:
        case Key::MaxPayout:
        case Key::BonusBet:
        case Key::OneWinner:
        case Key::AllWinners:
            return ErrorCode::Rules;
        case Key::FreeBet:
        case Key::Rounding:
        case Key::EachWayRule:
        case Key::Mode:
        case Key::Handicap:
            break;
        }
        return ErrorCode::Usage;
    }

    // Rule4List: a selection's "rule4" given as a list; WithdrawnList: its "withdrawn". Rules: a
    // profile's fields, a slip's "rules" or a profile's file; Bonus: its "bonus", BonusBet one
    // bet's bonuses (`selection` holding the bet's place in kBonusBets).
    enum class Object {
        Slip,
        Selections,
        Selection,
        DeadHeat,
        Region,
        Rule4List,
        WithdrawnList,
        Rules,
        Bonus,
        BonusBet
    };

    struct Frame {
        Object object = Object::Slip;
        // The field whose value comes next.
        const FieldRule* field = nullptr;
        unsigned seen = 0;
        // The selection, from 1, of a selection or its dead heat.
        int selection = 0;
        // What a selection or a dead heat has given so far.
        int pricesGiven = 0;
        std::optional<int> tied;
        std::optional<int> position;
    };

    // The objects open, outermost first. A slip nests at most four deep: the slip, its
    // selections, a selection, and its dead heat or its list of deductions; every value that
    // would open a fifth is refused by the field it is given for.
    class FrameStack {
    public:
        bool empty() const { return m_size == 0; }
        Frame& back() { return m_frames[m_size - 1]; }
        const Frame& back() const { return m_frames[m_size - 1]; }
        void push_back(const Frame& frame) {
            assert(m_size < m_frames.size());
            m_frames[m_size++] = frame;
        }
        void pop_back() { --m_size; }

    private:
        std::array<Frame, 4> m_frames{};
        std::size_t m_size = 0;
    };

    // What a value other than an object at the top of the text is told: "a slip must be a JSON
    // object, not ".
    std::string TopLevel() const {
        return m_root == Object::Rules ? m_profileLabel + ": must be a JSON object, not "
                                       : std::string("a slip must be a JSON object, not ");
    }

    static Frame Open(Object object, int selection = 0) {
        Frame frame;
        frame.object = object;
        frame.selection = selection;
        return frame;
    }

    static const FieldIndex& FieldsOf(Object object) {
        switch (object) {
        case Object::Selection:
            return kSelectionFieldIndex;
        case Object::DeadHeat:
            return kDeadHeatFieldIndex;
        case Object::Region:
            return kRegionFieldIndex;
        case Object::Rules:
            return kRuleFieldIndex;
        case Object::Bonus:
            return kBonusFieldIndex;
        case Object::BonusBet:
            return kBonusBetFieldIndex;
        default:
            return kSlipFieldIndex;
        }
    }

    // The place of a rules object's fields: "" for the profile's own, "bonus", "bonus.lucky15".
    static std::string RulesPath(const Frame& frame) {
        switch (frame.object) {
        case Object::Bonus:
            return "bonus";
        case Object::BonusBet:
            return "bonus." + std::string(kBonusFields[static_cast<std::size_t>(frame.selection)].name);
        default:
            return {};
        }
    }

    static bool IsRulesObject(Object object) {
        return object == Object::Rules || object == Object::Bonus || object == Object::BonusBet;
    }

    // What a message about the object's fields starts with.
    std::string Where(const Frame& frame) const {
        if (IsRulesObject(frame.object)) {
            const std::string path = RulesPath(frame);
            if (!m_profileLabel.empty())
                return m_profileLabel + (path.empty() ? "" : " " + path) + ": ";
            return "rules" + (path.empty() ? "" : "." + path) + ": ";
        }
        switch (frame.object) {
        case Object::Selection:
        case Object::DeadHeat:
        case Object::Rule4List:
        case Object::WithdrawnList:
            return "selection " + WholeNumberText(frame.selection) + ": ";
        case Object::Region:
            return "region: ";
        default:
            return {};
        }
    }

    // The message of the field's value: "stake: must be ...", "region.digits: must be ...",
    // "selection 2: rule4 must be ...", "selection 2: dead_heat.tied must be ...",
    // "rules.rule4_cap: must be ...", "rules \"standard\": rule4_cap must be ...".
    std::string About(const Frame& frame, std::string_view text) const {
        const std::string_view name = frame.field->name;
        if (IsRulesObject(frame.object)) {
            std::string path = RulesPath(frame);
            path += path.empty() ? "" : ".";
            path += name;
            if (!m_profileLabel.empty())
                return m_profileLabel + ": " + path + " " + std::string(text);
            return "rules." + path + ": " + std::string(text);
        }
        switch (frame.object) {
        case Object::Selection:
        case Object::Rule4List:
            return Where(frame) + std::string(name) + " " + std::string(text);
        case Object::DeadHeat:
            return Where(frame) + "dead_heat." + std::string(name) + " " + std::string(text);
        case Object::Region:
            return "region." + std::string(name) + ": " + std::string(text);
        default:
            return std::string(name) + ": " + std::string(text);
        }
    }

    // The field's value as the problem Settle would find in it: the same words for a value
    // of the wrong kind as for one out of range.
    [[noreturn]] void refuse(const Frame& frame, Field field, Rule rule) const {
        Slip quoted;
        quoted.decimalSeparator = m_input.region.decimalSeparator;
        throw CliError(DescribeProblem({frame.selection, field, rule}, quoted));
    }

    [[noreturn]] void wrongType(const Frame& frame, std::string_view type) const {
        std::string_view expected = "a string";
        switch (frame.field->key) {
        case Key::Selections:
            expected = "an array";
            break;
        case Key::Withdrawn:
            expected = "a list of prices";
            break;
        case Key::DeadHeat:
        case Key::Region:
        case Key::Bonus:
        case Key::BonusBet:
            expected = "an object";
            break;
        case Key::Rules:
            expected = "the name of a profile or an object";
            break;
        case Key::Stake:
        case Key::TotalStake:
        case Key::Id:
        case Key::Paid:
        case Key::MaxPayout:
            expected = "a string or a number";
            break;
        case Key::OneWinner:
        case Key::AllWinners:
            expected = "a number";
            break;
        case Key::FreeBet:
        case Key::Handicap:
        case Key::BestOdds:
        case Key::Rule4WinOnly:
        case Key::BonusVoidCancels:
            expected = "true or false";
            break;
        default:
            break;
        }
        throw CliError(About(frame, "must be " + std::string(expected) + ", not " + std::string(type)));
    }

    void RequireStringOrNumber(const Frame& frame, const Scalar& value) const {
        if (value.kind != Scalar::Kind::String && !value.isNumber())
            wrongType(frame, value.typeName());
    }

    std::string_view RequireString(const Frame& frame, const Scalar& value) const {
        if (value.kind != Scalar::Kind::String)
            wrongType(frame, value.typeName());
        return value.text;
    }

    bool RequireBoolean(const Frame& frame, const Scalar& value) const {
        if (value.kind != Scalar::Kind::Boolean)
            wrongType(frame, value.typeName());
        return value.boolean;
    }

    // Pence of a rule, a whole number from 0 to 90.
    int rulePence(const Frame& frame, const Scalar& value) const {
        if (const std::optional<int> pence = wholeNumber(value);
            pence && *pence >= 0 && *pence <= kMostRule4CapPence)
            return *pence;
        throw CliError(
            About(frame, "must be a whole number of pence from 0 to " + WholeNumberText(kMostRule4CapPence)));
    }

    // A bonus's number, as written, exactly, within its range: more than 1 and at most 100 for a
    // multiple of the odds, 0 to 100 for a percentage.
    Ratio bonusNumber(const Frame& frame, const Scalar& value) const {
        const bool multiple = frame.field->key == Key::OneWinner;
        const std::string range =
            multiple ? "must be a number more than 1 and at most 100" : "must be a number from 0 to 100";
        if (!value.isNumber())
            wrongType(frame, value.typeName());
        SmallFraction exact;
        try {
            if (!ToSmallFraction(ReadDecimalNumber(value.text, ".").exact, exact))
                throw CliError(About(frame, range));
        } catch (const ConversionError&) {
            throw CliError(About(frame, range));
        }
        const bool inRange =
            multiple ? exact.numerator > exact.denominator && exact.numerator <= 100 * exact.denominator
                     : exact.numerator <= 100 * exact.denominator;
        if (!inRange ||
            exact.denominator > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 100))
            throw CliError(About(frame, range));
        return {static_cast<std::int64_t>(exact.numerator), static_cast<std::int64_t>(exact.denominator)};
    }

    // An amount of money with a "." point, 0 or more, as a string or a JSON number.
    std::string_view amount(const Frame& frame, const Scalar& value) const {
        RequireStringOrNumber(frame, value);
        if (!ReadPaidAmount(value.text, "."))
            throw CliError(
                About(frame, "must be an amount of 0 or more, such as \"10.50\", with a \".\" point"));
        return value.text;
    }

    template <typename Value, std::size_t N>
    Value RequireWord(const Frame& frame, const Scalar& value,
                      const std::array<Word<Value>, N>& words) const {
        const std::string_view text = RequireString(frame, value);
        const auto found = std::ranges::find_if(
            words, [text](const Word<Value>& word) { return SameText(word.text, text); });
        if (found == words.end())
            throw CliError(About(frame, "must be " + WordList(words, false)));
        return found->value;
    }

    // A whole number as JSON writes it (no fraction or exponent), within int's range.
    std::optional<int> wholeNumber(const Scalar& value) const {
        if (value.kind == Scalar::Kind::Unsigned)
            return value.whole <= static_cast<std::uint64_t>(kMostWholeNumber)
                       ? std::optional(static_cast<int>(value.whole))
                       : std::nullopt;
        if (value.kind == Scalar::Kind::Integer && value.integer >= std::numeric_limits<int>::min() &&
            value.integer <= kMostWholeNumber)
            return static_cast<int>(value.integer);
        return std::nullopt;
    }

    // A count from 0 to `most` for a region field; above it is taken as `most` when clampAbove.
    // The message names what is expected: with clampAbove any whole number of 0 or more.
    int regionCount(const Frame& frame, const Scalar& value, int most, bool clampAbove) const {
        if (value.kind == Scalar::Kind::Unsigned) {
            if (value.whole <= static_cast<std::uint64_t>(most))
                return static_cast<int>(value.whole);
            if (clampAbove)
                return most;
        }
        // The parser gives negative numbers as signed integers, and "-0" as one too.
        if (value.kind == Scalar::Kind::Integer && value.integer == 0)
            return 0;
        throw CliError(About(frame, clampAbove
                                        ? std::string("must be a whole number of 0 or more")
                                        : "must be a whole number from 0 to " + WholeNumberText(most)));
    }

    // A whole number of a selection's field; a value of another kind is refused as Settle
    // words the field, and one past int's range as too large.
    int selectionCount(const Frame& frame, const Scalar& value, Field field) const {
        if (const std::optional<int> number = wholeNumber(value))
            return *number;
        refuse(frame, field,
               value.isWhole() || (value.kind == Scalar::Kind::Float && IsWholeText(value.text))
                   ? Rule::TooLarge
                   : Rule::OutOfRange);
    }

    // Whether a number is written as a whole number: digits after an optional "-", a whole
    // number too large for the parser's integers.
    static bool IsWholeText(std::string_view text) {
        if (text.starts_with('-'))
            text.remove_prefix(1);
        return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    }

    void startSelection() {
        Frame& array = m_frames.back();
        if (array.seen == kMaxSelections)
            throw CliError("selections: at most " + WholeNumberText(kMaxSelections) + " entries");
        ++array.seen;
        m_frames.push_back(Open(Object::Selection, static_cast<int>(array.seen)));
        m_selection = Selection{};
    }

    void endSelection(const Frame& frame) {
        if (frame.pricesGiven > 1) {
            m_code = ErrorCode::Price;
            throw CliError(Where(frame) + "at most one of \"price\", \"decimal\" and \"american\"");
        }
        // A selection with no price is not entered, whatever else it holds.
        if (!m_selection.price.empty())
            m_input.slip.selections[static_cast<std::size_t>(frame.selection - 1)] = std::move(m_selection);
    }

    void endDeadHeat(const Frame& frame) {
        if (!frame.tied)
            throw CliError(Where(frame) + "dead_heat.tied missing: a dead heat gives the runners tied");
        if (!frame.position)
            throw CliError(Where(frame) +
                           "dead_heat.position missing: a dead heat gives the position shared");
        m_selection.deadHeat = DeadHeat{.tied = *frame.tied, .position = *frame.position};
    }

    void endRegion() {
        // The locale's own pair is never refused; a pair the slip makes equal would print
        // amounts such as "2,000,00".
        const RegionalSettings& region = m_input.region;
        if (m_separatorGiven && region.decimalSeparator == region.thousandsSeparator)
            throw CliError(std::string("region.") + std::string(m_lastSeparator) +
                           ": the decimal and thousands separators must differ");
    }

    // Each field's value, read in one place.
    void store(Frame& frame, const Scalar& value) {
        Slip& slip = m_input.slip;
        RegionalSettings& region = m_input.region;
        switch (frame.field->key) {
        case Key::Id: {
            std::string problem;
            m_input.id = ReadId(value, problem);
            if (!m_input.id)
                throw CliError(problem);
            return;
        }
        case Key::Stake:
        case Key::TotalStake:
            if (!value.isNumber())
                RequireString(frame, value);
            if (m_stakeGiven)
                throw CliError(
                    About(frame, "\"stake\" and \"total_stake\" both given: a slip gives one or the other"));
            // A JSON number has a "." point whatever the region; the region's separator reads it.
            slip.stake = value.isNumber() ? WithRegionPoint(value.text, region.decimalSeparator)
                                          : std::string(value.text);
            m_stakeNumber = value.isNumber() ? std::optional(std::string(value.text)) : std::nullopt;
            slip.stakeIs = frame.field->key == Key::TotalStake ? StakeIs::Total : StakeIs::PerLine;
            m_stakeGiven = true;
            return;
        case Key::FreeBet:
            slip.freeBet = RequireBoolean(frame, value);
            return;
        case Key::Mode:
            slip.mode = RequireWord(frame, value, kModes);
            return;
        case Key::Rounding:
            if (frame.object == Object::Rules) {
                slip.rules.rounding = RequireWord(frame, value, kRoundings);
                return;
            }
            slip.rounding = RequireWord(frame, value, kRoundings);
            m_roundingGiven = true;
            return;
        case Key::EachWayRule:
            if (frame.object == Object::Rules) {
                slip.rules.eachWayRule = RequireWord(frame, value, kEachWayRules);
                return;
            }
            slip.eachWayRule = RequireWord(frame, value, kEachWayRules);
            m_eachWayRuleGiven = true;
            return;
        case Key::Rules: {
            // A profile by its name: its fields over those the slip's rules hold so far.
            const std::string_view name = RequireString(frame, value);
            std::string message;
            const std::optional<RuleProfile> profile = LoadRuleProfile(name, message);
            if (!profile)
                throw CliError(message);
            ApplyGiven(slip.rules, *profile);
            return;
        }
        case Key::Paid:
            m_input.paid = std::string(amount(frame, value));
            return;
        case Key::StartingPrice:
            if (value.kind != Scalar::Kind::Null)
                m_selection.startingPrice = RequireString(frame, value);
            return;
        case Key::Runners:
            m_selection.runners = selectionCount(frame, value, Field::Runners);
            return;
        case Key::Handicap:
            m_selection.handicap = RequireBoolean(frame, value);
            return;
        case Key::BestOdds:
            slip.rules.bestOdds = RequireBoolean(frame, value);
            return;
        case Key::Rule4Cap:
            slip.rules.rule4CapPence = rulePence(frame, value);
            return;
        case Key::Rule4WaivedBelow:
            slip.rules.rule4WaivedBelowPence = rulePence(frame, value);
            return;
        case Key::Rule4BetweenBands:
            slip.rules.rule4BetweenBands = RequireWord(frame, value, kBetweenBands);
            return;
        case Key::Rule4WinOnly:
            slip.rules.rule4WinOnly = RequireBoolean(frame, value);
            return;
        case Key::PlaceTermsRule:
            slip.rules.placeTermsByField = RequireWord(frame, value, kPlaceTermsRules);
            return;
        case Key::BonusVoidCancels:
            slip.rules.bonusVoidCancels = RequireBoolean(frame, value);
            return;
        case Key::MaxPayout:
            slip.rules.maxPayout = amount(frame, value);
            return;
        case Key::OneWinner:
            slip.rules.luckyBonuses[static_cast<std::size_t>(frame.selection)].oneWinner =
                bonusNumber(frame, value);
            return;
        case Key::AllWinners:
            slip.rules.luckyBonuses[static_cast<std::size_t>(frame.selection)].allWinnersPercent =
                bonusNumber(frame, value);
            return;
        case Key::Withdrawn:
        case Key::Bonus:
        case Key::BonusBet:
            wrongType(frame, value.typeName());
        case Key::Bet: {
            const std::string_view name = RequireString(frame, value);
            slip.bet = FindBet(name);
            if (slip.bet == nullptr)
                throw CliError("bet: unknown bet " + QuoteInput(name) + "; must be one of " + BetNameList());
            return;
        }
        case Key::Price:
        case Key::Decimal:
        case Key::American:
            // null and "" are both a selection not entered; any other text goes on as typed.
            ++frame.pricesGiven;
            m_selection.format = frame.field->key == Key::Price     ? PriceFormat::Fractional
                                 : frame.field->key == Key::Decimal ? PriceFormat::Decimal
                                                                    : PriceFormat::American;
            if (value.kind != Scalar::Kind::Null)
                m_selection.price = RequireString(frame, value);
            return;
        case Key::Result:
            m_selection.result = RequireWord(frame, value, kResults);
            return;
        case Key::Terms:
            if (const std::optional<PlaceTerms> terms = ReadPlaceTerms(RequireString(frame, value))) {
                m_selection.terms = *terms;
                m_selection.termsGiven = true;
            } else {
                refuse(frame, Field::Terms, Rule::OutOfRange);
            }
            return;
        case Key::Rule4:
            if (!value.isNumber())
                refuse(frame, Field::Rule4, Rule::OutOfRange);
            m_selection.rule4Pence = value.number;
            return;
        case Key::Places:
            m_selection.places = selectionCount(frame, value, Field::Places);
            return;
        case Key::Tied:
            frame.tied = selectionCount(frame, value, Field::DeadHeatTied);
            return;
        case Key::Position:
            frame.position = selectionCount(frame, value, Field::DeadHeatPosition);
            return;
        case Key::DecimalSeparator:
        case Key::Thousands: {
            const std::string_view text = RequireString(frame, value);
            const bool isDecimal = frame.field->key == Key::DecimalSeparator;
            if (const char* problem =
                    isDecimal ? DecimalSeparatorProblem(text) : ThousandsSeparatorProblem(text))
                throw CliError(About(frame, problem));
            (isDecimal ? region.decimalSeparator : region.thousandsSeparator) = text;
            m_separatorGiven = true;
            m_lastSeparator = frame.field->name;
            return;
        }
        case Key::Currency: {
            const std::string_view text = RequireString(frame, value);
            if (const char* problem = CurrencySymbolProblem(text))
                throw CliError(About(frame, problem));
            region.currencySymbol = text;
            return;
        }
        case Key::Layout:
            region.currencyLayout = regionCount(frame, value, 3, true);
            return;
        case Key::Digits:
            region.currencyDigits = regionCount(frame, value, kMaxCurrencyDigits, false);
            return;
        case Key::Selections:
        case Key::Region:
        case Key::DeadHeat:
            wrongType(frame, value.typeName());
        }
    }

    SlipInput m_input;
    FrameStack m_frames;
    // The object of the text: a slip, or a profile's rules.
    Object m_root = Object::Slip;
    // A profile's builder: what its messages begin with; the fields it gave, once read.
    std::string m_profileLabel;
    unsigned m_profileGiven = 0;
    bool m_profileRead = false;
    // The selection being read.
    Selection m_selection;
    bool m_stakeGiven = false;
    // A stake given as a JSON number, as written: the region may change after it.
    std::optional<std::string> m_stakeNumber;
    bool m_roundingGiven = false;
    bool m_eachWayRuleGiven = false;
    bool m_separatorGiven = false;
    std::string_view m_lastSeparator;
    bool m_ignoreUnknown = false;
    // Past 0, the events of an unknown field's value being passed over, 1 past its depth.
    int m_skipDepth = 0;
    // The code of the problem thrown, where the field at hand does not give it.
    std::optional<ErrorCode> m_code;
};

constexpr std::size_t kHelpColumns = 92;

void AppendFieldHelp(std::string& help, std::span<const FieldRule> fields, std::size_t indent,
                     std::size_t width) {
    for (const FieldRule& field : fields) {
        std::string name = "\"" + std::string(field.name) + "\"";
        name.resize(std::max(width, name.size() + 1), ' ');
        std::string text(field.help);
        // The slip's rounding and each-way rule; a profile's are the slip's defaults.
        const bool slipField = fields.data() == kSlipFields.data();
        if (field.key == Key::Result)
            text = WordList(kResults, true);
        else if (!slipField && (field.key == Key::EachWayRule || field.key == Key::Rounding))
            text =
                std::string(field.help) + ": " +
                (field.key == Key::Rounding ? WordList(kRoundings, false) : WordList(kEachWayRules, false));
        else if (field.key == Key::EachWayRule)
            text = "how each-way multiples are settled: " + WordList(kEachWayRules, true) +
                   ", the whole return of a leg going on equally to win and to place, a leg only placed "
                   "returning through its place part; singles the same either way";
        else if (field.key == Key::Rounding)
            text = "how a named bet's amounts are rounded to the region's digits: " +
                   WordList(kRoundings, true) + ", a half up, or \"down\", the fractions of a penny dropped";
        else if (field.key == Key::Bet)
            text += BetNameList() + " (the default, every fold size)";
        else if (field.key == Key::Rule4BetweenBands)
            text = "where a withdrawn runner's price between two bands of the scale falls: " +
                   WordList(kBetweenBands, true) +
                   ", the band of the longer prices as \"over 14/1\" reads, or of "
                   "the shorter";
        else if (field.key == Key::PlaceTermsRule)
            text = "the terms and places of a selection: " + WordList(kPlaceTermsRules, true) +
                   ", or from its \"runners\" and \"handicap\" by the standard each-way table";
        help.append(indent, ' ');
        help += name;
        // Words wrapped at kHelpColumns, continuation lines under the first.
        std::size_t column = indent + name.size();
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string_view word = std::string_view(text).substr(start, end - start);
            if (column + word.size() > kHelpColumns && column > indent + name.size()) {
                help += '\n';
                help.append(indent + name.size(), ' ');
                column = indent + name.size();
            } else if (column > indent + name.size()) {
                help += ' ';
                ++column;
            }
            help += word;
            column += word.size();
            start = end + 1;
        }
        help += '\n';
        if (field.key == Key::Selections)
            AppendFieldHelp(help, kSelectionFields, indent + width, 12);
        else if (field.key == Key::DeadHeat)
            AppendFieldHelp(help, kDeadHeatFields, indent + width, 12);
        else if (field.key == Key::Region)
            AppendFieldHelp(help, kRegionFields, indent + width, 13);
        else if (field.key == Key::Rules)
            AppendFieldHelp(help, kRuleFields, indent + width, 22);
        else if (field.key == Key::Bonus)
            AppendFieldHelp(help, kBonusBetFields, indent + 22, 14);
    }
}

// The parser takes a NUL byte as the end of the input and would ignore whatever follows.
void RefuseNul(std::string_view text) {
    if (const std::size_t nul = text.find('\0'); nul != text.npos)
        throw SlipError("invalid JSON at byte " + WholeNumberText(static_cast<long long>(nul) + 1) +
                            ": a NUL character",
                        std::nullopt, ErrorCode::Json);
}

// The slip's top-level "id" where the text is JSON that simdjson reads: found past a problem
// in a field before it.
std::optional<SlipId> FindId(std::string_view text) {
    IdFinder finder;
    if (!ReadJsonEvents(text, finder))
        return std::nullopt;
    return finder.id();
}

} // namespace

SlipInput ReadSlip(std::string_view text, const RegionalSettings& environment, const SlipDefaults& defaults) {
    RefuseNul(text);
    {
        SlipBuilder builder(environment, defaults);
        try {
            if (ReadJsonEvents(text, builder))
                return builder.finish();
        } catch (const CliError& error) {
            throw SlipError(error.what(), builder.id() ? builder.id() : FindId(text),
                            error.code().value_or(builder.problemCode()));
        }
    }
    // Not JSON as simdjson reads it: the parser says where it is wrong, after what the slip
    // gives before that place.
    return ReadSlipThroughParser(text, environment, defaults);
}

SlipInput ReadSlipThroughParser(std::string_view text, const RegionalSettings& environment,
                                const SlipDefaults& defaults) {
    RefuseNul(text);
    SlipBuilder builder(environment, defaults);
    try {
        ParseJsonEvents(text, builder);
    } catch (const CliError& error) {
        const ErrorCode code = error.code().value_or(builder.problemCode());
        throw SlipError(error.what(), builder.id() || code == ErrorCode::Json ? builder.id() : FindId(text),
                        code);
    }
    return builder.finish();
}

SlipInput ReadSlip(std::string_view text, const RegionalSettings& environment) {
    return ReadSlip(text, environment, SlipDefaults{});
}

SlipInput ReadSlipThroughParser(std::string_view text, const RegionalSettings& environment) {
    return ReadSlipThroughParser(text, environment, SlipDefaults{});
}

RuleProfile ReadRuleProfile(std::string_view text, const std::string& label) {
    if (const std::size_t nul = text.find('\0'); nul != text.npos)
        throw CliError(label + ": a NUL character at byte " +
                       WholeNumberText(static_cast<long long>(nul) + 1));
    SlipBuilder builder(label);
    {
        SlipBuilder quick(label);
        if (ReadJsonEvents(text, quick))
            return quick.finishProfile();
    }
    try {
        ParseJsonEvents(text, builder);
    } catch (const CliError& error) {
        // The parser's words after the profile's name.
        const std::string what = error.what();
        throw CliError(what.starts_with(label) ? what : label + ": " + what);
    }
    return builder.finishProfile();
}

std::string SlipFieldsHelp() {
    std::string help;
    AppendFieldHelp(help, kSlipFields, 2, 14);
    return help;
}

std::string SlipFieldNames() {
    std::string names;
    for (const std::span<const FieldRule> fields :
         {std::span<const FieldRule>(kSlipFields), std::span<const FieldRule>(kSelectionFields),
          std::span<const FieldRule>(kDeadHeatFields), std::span<const FieldRule>(kRegionFields),
          std::span<const FieldRule>(kRuleFields), std::span<const FieldRule>(kBonusFields),
          std::span<const FieldRule>(kBonusBetFields)}) {
        for (const FieldRule& field : fields) {
            names += field.name;
            names += '\n';
        }
    }
    return names;
}

} // namespace tallimo::cli
