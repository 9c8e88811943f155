// Start-up of the real program to its first shown window, beside a bare Qt window of the
// same size and the same bare window with one line of text, on the X display in DISPLAY:
//     xvfb-run -a -s "-screen 0 1024x768x24" build/release/bench/bench_startup
// Each iteration starts the program, waits for its top-level window to be mapped, then ends
// it. The programs take turns, so a change in the machine's load hits them alike. Beside
// the time, peak_rss_kib is the program's largest resident memory up to its first window and
// cpu_ms the processor time it used until then, which a busy machine inflates less than the
// time on the clock.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Listens to the root window for windows being mapped.
class MapWatcher {
public:
    MapWatcher() {
        // Xvfb refuses connections for a moment while it starts afresh after its last client.
        for (int attempt = 0;; ++attempt) {
            m_connection = xcb_connect(nullptr, nullptr);
            if (!xcb_connection_has_error(m_connection))
                break;
            xcb_disconnect(m_connection);
            if (attempt == 50)
                throw std::runtime_error("no X display: run under xvfb-run");
            usleep(100'000);
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Waits up to the time limit for a top-level window that is not a popup to be mapped.
    bool waitForMap(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                    !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
                std::free(event);
                if (mapped)
                    return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&descriptor, 1, static_cast<int>(left.count()));
        }
    }

private:
    xcb_connection_t* m_connection;
};

void StartToFirstWindow(benchmark::State& state, const char* program, const char* option = nullptr) {
    MapWatcher watcher;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    double peakKiB = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        watcher.drain();
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        char* const argv[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        const bool shown = watcher.waitForMap(std::chrono::seconds(20));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        kill(pid, SIGTERM);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!shown) {
            state.SkipWithError("no window was shown");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        peakKiB += static_cast<double>(usage.ru_maxrss);
        for (const timeval& used : {usage.ru_utime, usage.ru_stime})
            cpuMs += static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_usec) / 1e3;
    }
    state.counters["peak_rss_kib"] = benchmark::Counter(peakKiB, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(StartToFirstWindow, tallimo, TALLIMO_PROGRAM)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(6);
BENCHMARK_CAPTURE(StartToFirstWindow, bare_window, TALLIMO_BARE_WINDOW)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(6);
BENCHMARK_CAPTURE(StartToFirstWindow, bare_window_with_text, TALLIMO_BARE_WINDOW, "--text")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(6);

int main(int argc, char** argv) {
    // The repetitions of the two programs run interleaved unless the command line says not.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    char runtime[] = "/tmp/tallimo-bench-XXXXXX";
    if (mkdtemp(runtime) != nullptr)
        setenv("XDG_RUNTIME_DIR", runtime, 1);
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rmdir(runtime);
    return 0;
}
