// --help and the manual page against the tables the slip reader reads by and the bets the
// engine settles: a field or a bet added to one is in all of them.
#include "cli/CliApp.h"
#include "cli/SlipReader.h"
#include "engine/Bets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tallimo::cli {
namespace {

std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    std::istringstream lines(SlipFieldNames());
    for (std::string name; std::getline(lines, name);)
        names.push_back(name);
    return names;
}

// The page with its escapes taken out: "\-" as "-", no font changes.
std::string ManPage() {
    std::ifstream file(TALLIMO_CLI_MAN_PAGE);
    EXPECT_TRUE(file.is_open());
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') {
            plain += '-';
            ++i;
        } else if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == 'f') {
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

TEST(Help, ListsEveryFieldOfTheSlipQuoted) {
    const std::string help = HelpText();
    for (const std::string& name : FieldNames())
        EXPECT_NE(help.find("\"" + name + "\""), std::string::npos) << name;
}

TEST(Help, ManualPageHasAnEntryForEveryField) {
    const std::string page = ManPage();
    const std::vector<std::string> names = FieldNames();
    EXPECT_GE(names.size(), 20u);
    for (const std::string& name : names)
        EXPECT_NE(page.find("\n.B " + name + "\n"), std::string::npos) << name;
}

TEST(Help, HelpManualPageAndBetListNameEveryBet) {
    const std::string help = HelpText();
    const std::string page = ManPage();
    const std::string list = BetListText(OutputFormat::Text);
    for (const BetDefinition& bet : Bets()) {
        for (const std::string_view name : {bet.name, bet.alias}) {
            if (name.empty())
                continue;
            EXPECT_NE(help.find("\"" + std::string(name) + "\""), std::string::npos) << name;
            EXPECT_NE(page.find(std::string(name)), std::string::npos) << name;
            EXPECT_NE(list.find(std::string(name)), std::string::npos) << name;
        }
    }
}

} // namespace
} // namespace tallimo::cli
