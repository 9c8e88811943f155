// Runs the built tallimo-cli as a separate process, with files for its standard streams.
#include "engine/PriceParsing.h"
#include "report/Messages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using nlohmann::json;

const std::string kCli = TALLIMO_CLI_PATH;
const std::string kDataDir = TALLIMO_CLI_DATA_DIR;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The environment of the test, with the locale set to C so that the defaults apply.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with("LC_") && !variable.starts_with("LANG"))
            variables.emplace_back(variable);
    }
    variables.emplace_back("LC_ALL=C");
    return variables;
}

// Standard input closed, for the standardInput argument of RunCli.
const std::string kClosed = "<closed>";

// Runs the program with the input in a file as standard input, or with standardInput (a
// path, or kClosed) in its place.
Outcome RunCli(const std::vector<std::string>& arguments, const std::string& input,
               const std::string& standardOutput = "", const std::string& standardInput = "") {
    const std::string base = testing::TempDir() + "tallimo-cli-" + std::to_string(getpid());
    const std::string inPath = base + ".in";
    const std::string outPath = standardOutput.empty() ? base + ".out" : standardOutput;
    const std::string errPath = base + ".err";
    std::ofstream(inPath, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (standardInput == kClosed)
        posix_spawn_file_actions_addclose(&actions, 0);
    else
        posix_spawn_file_actions_addopen(
            &actions, 0, standardInput.empty() ? inPath.c_str() : standardInput.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argumentTexts = {kCli};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> environmentTexts = ChildEnvironment();
    std::vector<char*> envp;
    for (std::string& text : environmentTexts)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    Outcome run;
    pid_t child = 0;
    const int spawned = posix_spawn(&child, kCli.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << kCli;
    if (spawned == 0) {
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (standardOutput.empty())
            run.out = ReadFile(outPath);
        run.err = ReadFile(errPath);
    }
    for (const std::string& path : {inPath, base + ".out", errPath})
        unlink(path.c_str());
    return run;
}

TEST(CliBinary, WorkedExampleFileGivesTheJsonResult) {
    const Outcome run = RunCli({"--format", "json", kDataDir + "/worked-example.json"}, "");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json result = json::parse(run.out);
    EXPECT_EQ(result["totals"]["grand"], 9.1875);
    EXPECT_EQ(result["lines"].back()["text"], "Grand Total: £9.19");
}

TEST(CliBinary, TextFromStandardInputUsesTheDefaultRegion) {
    const Outcome run = RunCli({}, R"({"stake": "1000", "selections": [{"price": "5/4"}]})");
    ASSERT_EQ(run.status, 0) << run.err;
    // The locale gives no currency digits: the money keeps its pennies.
    EXPECT_EQ(run.out, "RETURNS\n\nSingles (1)\n2250.00\nTotal value of Win Singles: 2,250.00\n\n"
                       "Total Win Return: 2,250.00\n\n");
}

TEST(CliBinary, RtfOutputIsAnRtfDocument) {
    const Outcome run = RunCli({"--format", "rtf", "-"}, ReadFile(kDataDir + "/worked-example.json"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("{\\rtf1")) << run.out.substr(0, 40);
}

TEST(CliBinary, FailuresWriteOnlyToStandardError) {
    const Outcome invalid = RunCli({}, "{");
    EXPECT_EQ(invalid.status, 2);
    EXPECT_EQ(invalid.out, "");
    EXPECT_NE(invalid.err.find("invalid JSON"), std::string::npos) << invalid.err;

    const Outcome rejected = RunCli({}, R"({"stake": "x", "selections": [{"price": "2/1"}]})");
    EXPECT_EQ(rejected.status, 1);
    EXPECT_EQ(rejected.out, "");
    EXPECT_EQ(rejected.err, "tallimo-cli: " + std::string(tallimo::kStakeMessage) + "\n");

    const Outcome option = RunCli({"--verbose"}, "{}");
    EXPECT_EQ(option.status, 2);
    EXPECT_EQ(option.out, "");
}

// The system's reason follows the message, as it follows a read error's.
TEST(CliBinary, AnOutputThatCannotBeWrittenIsAnErrorWithItsReason) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{kDataDir + "/worked-example.json"},
          {"--batch", kDataDir + "/batch-mixed.jsonl"},
          {"--batch", "--jobs", "3", kDataDir + "/batch-mixed.jsonl"}}) {
        SCOPED_TRACE(arguments.back());
        const Outcome run = RunCli(arguments, "", "/dev/full");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "tallimo-cli: cannot write the output: No space left on device\n");
    }
}

TEST(CliBinary, HelpIntoAFullDiskIsAnError) {
    const Outcome run = RunCli({"--help"}, "", "/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tallimo-cli: cannot write the output: No space left on device\n");
}

struct UnreadableInput {
    const char* name;
    std::string standardInput;
    std::string message;
};

void PrintTo(const UnreadableInput& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableInputTest : public testing::TestWithParam<UnreadableInput> {};

TEST_P(UnreadableInputTest, IsAUsageErrorWithItsReason) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--batch"}}) {
        const Outcome run = RunCli(arguments, "", "", GetParam().standardInput);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    StandardInput, UnreadableInputTest,
    testing::Values(UnreadableInput{"Folder", "/", "tallimo-cli: cannot read the input: Is a directory\n"},
                    UnreadableInput{"Closed", kClosed,
                                    "tallimo-cli: cannot read the input: Bad file descriptor\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliBinary, EndlessInputEndsAtTheLimit) {
    const Outcome single = RunCli({}, "", "", "/dev/zero");
    EXPECT_EQ(single.status, 2);
    EXPECT_EQ(single.err, "tallimo-cli: the slip is larger than 1 MiB (1,048,576 bytes): not read\n");
}

TEST(CliBinary, ReadsASlipFromAFifo) {
    const std::string fifo = testing::TempDir() + "tallimo-cli-fifo-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer(
        [&] { std::ofstream(fifo) << R"({"stake": "1000", "selections": [{"price": "5/4"}]})"; });
    const Outcome run = RunCli({}, "", "", fifo);
    writer.join();
    unlink(fifo.c_str());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("RETURNS\n")) << run.out;
}

TEST(CliBinary, BatchKeepsGoingPastBadLines) {
    const Outcome run = RunCli({"--batch"}, ReadFile(kDataDir + "/batch-mixed.jsonl"));
    ASSERT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "tallimo-cli: 4 of 7 lines rejected\n");
    std::istringstream lines(run.out);
    std::vector<json> results;
    for (std::string line; std::getline(lines, line);)
        results.push_back(json::parse(line));
    ASSERT_EQ(results.size(), 7u);
    EXPECT_EQ(results[0]["totals"]["grand"], 9.1875);
    EXPECT_TRUE(results[1].contains("error"));
    EXPECT_TRUE(results[6].contains("win"));
}

} // namespace
