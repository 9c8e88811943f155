// The calculator window's words for each problem the settlement can find: the selection and
// the field named, the values quoted from the slip, the window's own texts kept for the stake
// and for a fractional price.
#include "ui/ProblemMessage.h"

#include "engine/Bets.h"
#include "engine/PriceParsing.h"
#include "report/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tallimo {
namespace {

// Four selections at 2/1, the second as the case makes it.
Slip FourSelections(const std::function<void(Selection&)>& second) {
    Slip slip;
    for (auto& selection : slip.selections) {
        if (&selection - slip.selections.data() < 4)
            selection = Selection{.price = "2/1"};
    }
    second(*slip.selections[1]);
    return slip;
}

struct MessageCase {
    const char* name;
    Problem problem;
    std::function<void(Selection&)> second;
    const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* out) {
    *out << c.name;
}

class ProblemMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ProblemMessageTest, NamesTheSelectionAndTheField) {
    const MessageCase& c = GetParam();
    const Slip slip = FourSelections(c.second);
    EXPECT_EQ(ProblemMessage(c.problem, slip).toStdString(), c.message);
    EXPECT_FALSE(IsOverflow(c.problem));
    EXPECT_FALSE(EndsTheProgram(c.problem, slip));
}

const auto kAsEntered = [](Selection&) {};

INSTANTIATE_TEST_SUITE_P(
    ProblemMessage, ProblemMessageTest,
    ::testing::Values(
        MessageCase{"Rule4OutOfRange",
                    {2, Field::Rule4, Rule::OutOfRange},
                    kAsEntered,
                    "Selection 2: the Rule 4 deduction must be 0 to 90 pence."},
        MessageCase{"TermsOutOfRange",
                    {2, Field::Terms, Rule::OutOfRange},
                    kAsEntered,
                    "Selection 2: the place terms must be 1/1 to 1/10."},
        MessageCase{"PlacesBelowOne",
                    {2, Field::Places, Rule::OutOfRange},
                    kAsEntered,
                    "Selection 2: the places paid must be 1 or more."},
        MessageCase{"DeadHeatOfOneRunner",
                    {2, Field::DeadHeatTied, Rule::OutOfRange},
                    kAsEntered,
                    "Selection 2: a dead heat needs 2 or more runners tied."},
        MessageCase{"DeadHeatPositionBelowOne",
                    {2, Field::DeadHeatPosition, Rule::OutOfRange},
                    kAsEntered,
                    "Selection 2: the dead heat position must be 1 or more."},
        MessageCase{
            "WinDeadHeatOnAPlacedSelection",
            {2, Field::DeadHeatPosition, Rule::WinDeadHeatNotWon},
            kAsEntered,
            "Selection 2: a dead heat for position 1 is a dead heat for the win, but the selection is "
            "marked Placed."},
        MessageCase{"PlaceDeadHeatOnAWinner",
                    {2, Field::DeadHeatPosition, Rule::PlaceDeadHeatOnWon},
                    kAsEntered,
                    "Selection 2: the selection is marked Won, so its dead heat must be for position 1."},
        MessageCase{"DeadHeatWithoutThePlaces",
                    {2, Field::Places, Rule::NeedsPlaces},
                    kAsEntered,
                    "Selection 2: a dead heat in the place pass needs the places paid."},
        MessageCase{"DeadHeatBeyondThePlaces",
                    {2, Field::DeadHeatPosition, Rule::BeyondPlaces, 2},
                    [](Selection& s) {
                        s.places = 2;
                        s.deadHeat = DeadHeat{3, 5};
                    },
                    "Selection 2: the dead heat position 5 is beyond the 2 places paid."},
        MessageCase{"DecimalPriceUnreadable",
                    {2, Field::Price, Rule::Unreadable},
                    [](Selection& s) { s.format = PriceFormat::Decimal; },
                    "Selection 2: the price must be decimal odds of 1 or more, such as 3.50."},
        MessageCase{"DecimalOddsBelowOne",
                    {2, Field::Price, Rule::BelowOne},
                    [](Selection& s) { s.format = PriceFormat::Decimal; },
                    "Selection 2: the price must be decimal odds of 1 or more, such as 3.50."},
        MessageCase{"DecimalOddsTooLarge",
                    {2, Field::Price, Rule::TooLarge},
                    [](Selection& s) { s.format = PriceFormat::Decimal; },
                    "Selection 2: the odds are too large to settle."},
        MessageCase{"AmericanPriceUnreadable",
                    {2, Field::Price, Rule::Unreadable},
                    [](Selection& s) { s.format = PriceFormat::American; },
                    "Selection 2: the price must be American odds of 100 or more with an optional sign, such "
                    "as +250 or -200."},
        MessageCase{"AmericanOddsTooLarge",
                    {2, Field::Price, Rule::TooLarge},
                    [](Selection& s) { s.format = PriceFormat::American; },
                    "Selection 2: the odds are too large to settle."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProblemMessage, DecimalExampleTakesTheRegionsSeparator) {
    Slip slip = FourSelections([](Selection& s) { s.format = PriceFormat::Decimal; });
    slip.decimalSeparator = ",";
    EXPECT_EQ(ProblemMessage({2, Field::Price, Rule::Unreadable}, slip).toStdString(),
              "Selection 2: the price must be decimal odds of 1 or more, such as 3,50.");
}

// The bet's title from the engine's table, the article it takes and the count in words.
struct CountCase {
    const char* bet;
    int entered;
    const char* message;
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.bet << " of " << c.entered;
}

class SelectionCountMessage : public ::testing::TestWithParam<CountCase> {};

TEST_P(SelectionCountMessage, SaysWhatTheBetNeedsAndWhatIsEntered) {
    const CountCase& c = GetParam();
    Slip slip;
    slip.bet = FindBet(c.bet);
    ASSERT_NE(slip.bet, nullptr);
    for (int i = 0; i < c.entered; ++i)
        slip.selections[static_cast<std::size_t>(7 - i)] = Selection{.price = "2/1"};
    EXPECT_EQ(ProblemMessage({0, Field::Bet, Rule::WrongSelectionCount}, slip).toStdString(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    ProblemMessage, SelectionCountMessage,
    ::testing::Values(CountCase{"yankee", 3, "A Yankee needs 4 selections; 3 are entered."},
                      CountCase{"lucky15", 1, "A Lucky 15 needs 4 selections; 1 is entered."},
                      CountCase{"trixie", 5, "A Trixie needs 3 selections; 5 are entered."},
                      CountCase{"goliath", 0, "A Goliath needs 8 selections; none are entered."},
                      CountCase{"super-yankee", 4, "A Canadian needs 5 selections; 4 are entered."}));

TEST(ProblemMessage, StakeAndFractionalPriceKeepTheWindowsTextsAndOnlyThePriceEnds) {
    Slip slip = FourSelections(kAsEntered);
    slip.decimalSeparator = ",";
    for (const Rule rule : {Rule::Unreadable, Rule::NotPositive}) {
        const Problem stake{0, Field::Stake, rule};
        EXPECT_EQ(ProblemMessage(stake, slip).toStdString(), StakeMessage(","));
        EXPECT_FALSE(EndsTheProgram(stake, slip));
        EXPECT_FALSE(IsOverflow(stake));
    }
    const Problem price{2, Field::Price, Rule::Unreadable};
    EXPECT_EQ(ProblemMessage(price, slip).toStdString(), kPriceMessage);
    EXPECT_TRUE(EndsTheProgram(price, slip));
    EXPECT_FALSE(IsOverflow(price));
}

// With the settlement panel shown, a fractional price is named with its selection, its
// example written with the region's separator, and the program goes on; every other message
// is as without the panel.
TEST(ProblemMessage, WithThePanelShownAFractionalPriceNamesItsSelectionAndDoesNotEnd) {
    Slip slip = FourSelections(kAsEntered);
    slip.decimalSeparator = ",";
    const Problem price{3, Field::Price, Rule::Unreadable};
    EXPECT_EQ(
        ProblemMessage(price, slip, PanelState::Shown).toStdString(),
        "Selection 3: the price must be fractional odds such as 6/4 or 6-4, the same odds as one number "
        "such as 1,50, evs for evens, or nr for a non-runner.");
    EXPECT_FALSE(EndsTheProgram(price, slip, PanelState::Shown));
    EXPECT_TRUE(EndsTheProgram(price, slip, PanelState::Hidden));
    const Problem stake{0, Field::Stake, Rule::Unreadable};
    EXPECT_EQ(ProblemMessage(stake, slip, PanelState::Shown), ProblemMessage(stake, slip));
    slip.selections[1]->format = PriceFormat::Decimal;
    const Problem decimal{2, Field::Price, Rule::Unreadable};
    EXPECT_EQ(ProblemMessage(decimal, slip, PanelState::Shown), ProblemMessage(decimal, slip));
    EXPECT_FALSE(EndsTheProgram(decimal, slip, PanelState::Hidden));
}

TEST(ProblemMessage, AStakeOrReturnsBeyondRangeAreTheOverflowAndADecimalPriceIsNot) {
    EXPECT_TRUE(IsOverflow({0, Field::Stake, Rule::TooLarge}));
    EXPECT_TRUE(IsOverflow({0, Field::Returns, Rule::TooLarge}));
    EXPECT_FALSE(IsOverflow({2, Field::Price, Rule::TooLarge}));
}

} // namespace
} // namespace tallimo
