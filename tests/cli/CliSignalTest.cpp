// SIGINT and SIGTERM sent to the built tallimo-cli in the middle of a batch, its output a
// pipe that the test reads.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using nlohmann::json;

const std::string kCli = TALLIMO_CLI_PATH;

// A slip of eight selections each way: its result line is about 14 KB, so that a few of
// them fill a pipe.
std::string EightSelectionsEachWay(int n) {
    std::string slip = R"({"stake": "0.50", "mode": "each-way", "selections": [)";
    for (int i = 0; i < 8; ++i)
        slip += std::string(i > 0 ? ", " : "") + R"({"price": ")" + std::to_string(1 + (n + i * 13) % 19) +
                R"(/2", "terms": "1/4"})";
    return slip + R"(], "region": {"currency": "£", "digits": 2}})";
}

// The program running, its standard output the read end of a pipe and its standard input
// a file or the write end of another.
struct Child {
    pid_t pid = -1;
    int output = -1;
    int input = -1; // -1 when standard input is a file
};

// Starts the program with the default action for both signals, whatever the test runner
// gave, and its messages thrown away.
Child Start(const std::vector<std::string>& arguments, const std::string& inputFile) {
    Child child;
    std::array<int, 2> outputPipe{};
    std::array<int, 2> inputPipe{-1, -1};
    EXPECT_EQ(pipe2(outputPipe.data(), O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputFile.empty()) {
        EXPECT_EQ(pipe2(inputPipe.data(), O_CLOEXEC), 0);
        posix_spawn_file_actions_adddup2(&actions, inputPipe[0], 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, inputFile.c_str(), O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> texts = {kCli};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::string locale = "LC_ALL=C";
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with("LC_") && !variable.starts_with("LANG"))
            envp.push_back(*entry);
    }
    envp.push_back(locale.data());
    envp.push_back(nullptr);

    EXPECT_EQ(posix_spawn(&child.pid, kCli.c_str(), &actions, &attributes, argv.data(), envp.data()), 0)
        << kCli;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(outputPipe[1]);
    child.output = outputPipe[0];
    if (inputFile.empty()) {
        close(inputPipe[0]);
        child.input = inputPipe[1];
    }
    return child;
}

// Reads the output until at least count bytes have come, or to its end when count is 0.
// False, with the program killed, when nothing comes for 60 seconds: it has hung.
bool ReadOutput(Child& child, std::string& output, std::size_t count = 0) {
    std::array<char, 65536> buffer{};
    while (count == 0 || output.size() < count) {
        pollfd ready{.fd = child.output, .events = POLLIN, .revents = 0};
        if (poll(&ready, 1, 60000) == 0) {
            kill(child.pid, SIGKILL);
            return false;
        }
        const ssize_t read = ::read(child.output, buffer.data(), buffer.size());
        if (read <= 0)
            break;
        output.append(buffer.data(), static_cast<std::size_t>(read));
    }
    return true;
}

// The program's end: its exit status, or -1 when a signal killed it.
int Wait(Child& child) {
    int status = 0;
    EXPECT_EQ(waitpid(child.pid, &status, 0), child.pid);
    close(child.output);
    if (child.input >= 0)
        close(child.input);
    EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every line of the output is whole: each ends with its line break and is a result.
void ExpectWholeResultLines(const std::string& output) {
    ASSERT_TRUE(output.empty() || output.back() == '\n')
        << "the output ends inside a line: ..."
        << output.substr(output.size() - std::min<std::size_t>(80, output.size()));
    std::istringstream lines(output);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const json result = json::parse(line, nullptr, false);
        ASSERT_FALSE(result.is_discarded()) << "line " << number << " is not JSON";
        EXPECT_TRUE(result.contains("win")) << "line " << number;
    }
}

struct StopCase {
    int signal;
    const char* jobs;
};

void PrintTo(const StopCase& value, std::ostream* out) {
    *out << (value.signal == SIGINT ? "SIGINT" : "SIGTERM") << " at --jobs " << value.jobs;
}

std::string CaseName(const testing::TestParamInfo<StopCase>& info) {
    return std::string(info.param.signal == SIGINT ? "Sigint" : "Sigterm") + "Jobs" + info.param.jobs;
}

class StopSignal : public testing::TestWithParam<StopCase> {};

// The program is blocked writing into a full pipe, most likely inside a line, when the
// signal comes: it finishes that line, writes no other and exits with 128 + the signal.
TEST_P(StopSignal, WhileWritingEndsAfterAWholeLine) {
    const std::string inputFile = testing::TempDir() + "tallimo-cli-stop-" + std::to_string(getpid());
    {
        std::ofstream input(inputFile, std::ios::binary);
        for (int n = 0; n < 2000; ++n)
            input << EightSelectionsEachWay(n) << '\n';
    }
    Child child = Start({"--batch", "--jobs", GetParam().jobs}, inputFile);
    std::string output;
    ASSERT_TRUE(ReadOutput(child, output, 1));
    // Time for the program to fill the pipe and block in the middle of a write.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child.pid, GetParam().signal);
    const bool ended = ReadOutput(child, output);
    const int status = Wait(child);
    unlink(inputFile.c_str());
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(status, 128 + GetParam().signal);
    ExpectWholeResultLines(output);
    EXPECT_LT(std::count(output.begin(), output.end(), '\n'), 2000);
}

// The program waits for more input, its workers started, when the signal comes: it exits
// at once with 128 + the signal, without a part of a line.
TEST_P(StopSignal, WhileReadingEndsAtOnce) {
    Child child = Start({"--batch", "--jobs", GetParam().jobs}, "");
    const std::string lines = EightSelectionsEachWay(1) + "\n" + EightSelectionsEachWay(2) + "\n";
    ASSERT_EQ(write(child.input, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    // The program has started, and taken the signals over, once it has read the lines; a
    // little later it waits in its next read.
    for (int unread = 1; unread > 0;) {
        ASSERT_EQ(ioctl(child.input, FIONREAD, &unread), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child.pid, GetParam().signal);
    std::string output;
    const bool ended = ReadOutput(child, output);
    const int status = Wait(child);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(status, 128 + GetParam().signal);
    ExpectWholeResultLines(output);
}

// A reader that stops early (| head -c 100) closes the pipe: the program ends by SIGPIPE, as a
// filter does, whether it was started with SIGPIPE at its default or ignored.
TEST(BrokenPipe, EndsTheProgramBySigpipe) {
    const std::string inputFile = testing::TempDir() + "tallimo-cli-pipe-" + std::to_string(getpid());
    {
        std::ofstream input(inputFile, std::ios::binary);
        for (int n = 0; n < 2000; ++n)
            input << EightSelectionsEachWay(n) << '\n';
    }
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE at its default");
        // The child takes an ignored signal over from its parent.
        struct sigaction previous {};
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        if (ignored)
            sigaction(SIGPIPE, &ignore, &previous);
        Child child = Start({"--batch", "--jobs", "2"}, inputFile);
        if (ignored)
            sigaction(SIGPIPE, &previous, nullptr);
        std::string output;
        ASSERT_TRUE(ReadOutput(child, output, 100));
        close(child.output);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    }
    unlink(inputFile.c_str());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         testing::Values(StopCase{SIGTERM, "1"}, StopCase{SIGTERM, "4"},
                                         StopCase{SIGINT, "1"}, StopCase{SIGINT, "4"}),
                         CaseName);

} // namespace
