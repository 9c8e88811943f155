#include "cli/BatchRunner.h"

#include "cli/CliError.h"
#include "cli/Output.h"
#include "cli/SlipReader.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace tallimo::cli {

namespace {

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == line.npos;
}

// A run of consecutive input lines and, as a worker settles them, their output. A worker
// settles a chunk until its output reaches its share of the batch's limit; the rest of
// its lines are settled once that output is written.
struct Chunk {
    std::string input;             // the lines one after another, without line breaks
    std::vector<std::size_t> ends; // where each line ends in input
    bool endsTooLong = false;      // the chunk's last line was too long to read
    std::size_t settled = 0;       // the lines settled, the line too long counted as one
    std::size_t written = 0;       // the lines settled whose output is written
    std::string output;            // the output of the lines settled and not yet written
    std::size_t rejected = 0;      // the lines settled that were rejected
    bool stopped = false;          // a worker has stopped settling it

    std::size_t lineCount() const { return ends.size() + (endsTooLong ? 1 : 0); }
    bool finished() const { return settled == lineCount(); }

    // Empties the chunk for its next lines, giving back storage that one large line left
    // beyond twice its share.
    void reset(const ChunkSizes& sizes) {
        Empty(input, sizes.inputBytes);
        Empty(output, sizes.outputBytes);
        ends.clear();
        endsTooLong = false;
        settled = 0;
        written = 0;
        rejected = 0;
        stopped = false;
    }

    // Settles the lines not yet settled, from the first of them, until every one is settled
    // or the output holds at least outputBytes; at least one line. Each line's output is
    // counted into the batch's output in flight as it is settled.
    void settle(LineSettler& settler, std::size_t outputBytes, std::atomic<std::size_t>& outputInFlight) {
        const std::string_view lines = input;
        while (settled < ends.size()) {
            const std::size_t begin = settled == 0 ? 0 : ends[settled - 1];
            const std::size_t before = output.size();
            if (settler.settle(lines.substr(begin, ends[settled] - begin), output))
                ++rejected;
            ++settled;
            outputInFlight += output.size() - before;
            if (output.size() >= outputBytes)
                return;
        }
        if (endsTooLong && settled == ends.size()) {
            const std::size_t before = output.size();
            settler.settleTooLong(output);
            ++rejected;
            ++settled;
            outputInFlight += output.size() - before;
        }
    }

private:
    static void Empty(std::string& text, std::size_t share) {
        if (text.capacity() > 2 * share)
            std::string().swap(text);
        else
            text.clear();
    }
};

// The workers of a batch and the chunks between them and the calling thread, which reads
// the chunks, queues them and writes them out in order. Destroying the pool stops and joins
// the workers, whatever the calling thread is leaving by.
class WorkerPool {
public:
    WorkerPool(const RegionalSettings& environment, const SlipDefaults& defaults, int jobs,
               OutputFormat format, std::size_t chunkOutputBytes) {
        // The workers take no stop signal: it reaches the calling thread, which writes the
        // output and so knows whether a line is half written.
        m_workers.reserve(static_cast<std::size_t>(jobs));
        sigset_t stopSignals;
        sigset_t previous;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
        try {
            for (int i = 0; i < jobs; ++i)
                m_workers.emplace_back([this, &environment, &defaults, format, chunkOutputBytes] {
                    work(environment, defaults, format, chunkOutputBytes);
                });
        } catch (...) {
            pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            stop();
            throw;
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }

    ~WorkerPool() { stop(); }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(Chunk& chunk) {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(&chunk);
        }
        m_workReady.notify_one();
    }

    // Queues the rest of a chunk that a worker stopped at its output share ahead of the
    // others: the calling thread waits for it.
    void resume(Chunk& chunk) {
        {
            const std::lock_guard lock(m_mutex);
            chunk.stopped = false;
            m_queue.push_front(&chunk);
        }
        m_workReady.notify_one();
    }

    // Waits until a worker has stopped settling the chunk; rethrows what stopped a worker.
    void waitFor(const Chunk& chunk) {
        std::unique_lock lock(m_mutex);
        m_chunkDone.wait(lock, [&] { return chunk.stopped || m_failure; });
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

    // The bytes of output settled and not yet written, over every chunk.
    std::size_t outputInFlight() const { return m_outputInFlight; }
    void written(std::size_t bytes) { m_outputInFlight -= bytes; }

    bool isStopped(const Chunk& chunk) {
        const std::lock_guard lock(m_mutex);
        if (m_failure)
            std::rethrow_exception(m_failure);
        return chunk.stopped;
    }

private:
    void stop() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_queue.clear();
        }
        m_workReady.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
        m_workers.clear();
    }

    void work(const RegionalSettings& environment, const SlipDefaults& defaults, OutputFormat format,
              std::size_t chunkOutputBytes) {
        LineSettler settler(environment, format, defaults);
        for (;;) {
            Chunk* chunk = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_workReady.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                chunk = m_queue.front();
                m_queue.pop_front();
            }
            try {
                chunk->settle(settler, chunkOutputBytes, m_outputInFlight);
            } catch (...) {
                const std::lock_guard lock(m_mutex);
                if (!m_failure)
                    m_failure = std::current_exception();
            }
            {
                const std::lock_guard lock(m_mutex);
                chunk->stopped = true;
            }
            m_chunkDone.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_chunkDone;
    std::deque<Chunk*> m_queue; // chunks to settle, the first in input order after any resumed
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::atomic<std::size_t> m_outputInFlight = 0;
    std::vector<std::thread> m_workers;
};

// About how much output lines give, from the lines written so far: the more of two
// estimates, one by the lines and one by their bytes, since a slip's output grows with both
// (a long currency symbol is in every money line of its report).
class OutputEstimate {
public:
    double of(std::size_t lines, std::size_t inputBytes) const {
        return std::max(m_perLine * static_cast<double>(lines),
                        m_perInputByte * static_cast<double>(inputBytes));
    }

    void learn(std::size_t lines, std::size_t inputBytes, std::size_t outputBytes) {
        const auto output = static_cast<double>(outputBytes);
        if (lines > 0)
            m_perLine = 0.75 * m_perLine + 0.25 * output / static_cast<double>(lines);
        if (inputBytes > 0)
            m_perInputByte = 0.75 * m_perInputByte + 0.25 * output / static_cast<double>(inputBytes);
    }

private:
    // The first guesses, before anything is written, above those of a slip of eight
    // selections each way (about 14 KB, and 24 bytes a byte of input), so that the first
    // chunks are too small rather than too large.
    double m_perLine = 32.0 * 1024;
    double m_perInputByte = 32.0;
};

// Fills the chunk with the next lines: at most kChunkLines, ending once they reach the
// chunk's share of input, or of output by the estimate. End when the input has ended (the
// chunk may still hold the last lines), TooLong when the chunk ends on a line too long to
// read.
BatchLine ReadChunk(LineSource& source, std::string& line, Chunk& chunk, const ChunkSizes& sizes,
                    const OutputEstimate& estimate) {
    while (chunk.ends.size() < kChunkLines && chunk.input.size() < sizes.inputBytes &&
           estimate.of(chunk.ends.size(), chunk.input.size()) < static_cast<double>(sizes.outputBytes)) {
        const BatchLine read = source.next(line);
        if (read == BatchLine::End)
            return read;
        if (read == BatchLine::TooLong) {
            chunk.endsTooLong = true;
            return read;
        }
        chunk.input += line;
        chunk.ends.push_back(chunk.input.size());
    }
    return BatchLine::Line;
}

BatchOutcome SettleOnThisThread(LineSource& source, const OutputSink& write,
                                const RegionalSettings& environment, const SlipDefaults& defaults,
                                OutputFormat format) {
    LineSettler settler(environment, format, defaults);
    std::string line;
    std::string output;
    output.reserve(kOutputPieceBytes + std::size_t{64} * 1024);
    // The lines answered in output written, and those not yet written.
    BatchOutcome outcome;
    BatchOutcome pending;
    for (BatchLine read; (read = source.next(line)) != BatchLine::End;) {
        ++pending.lines;
        if (read == BatchLine::TooLong) {
            settler.settleTooLong(output);
            ++pending.rejected;
        } else if (settler.settle(line, output)) {
            ++pending.rejected;
        }
        if (read == BatchLine::TooLong || output.size() >= kOutputPieceBytes) {
            if (!write(output))
                return outcome;
            output.clear();
            outcome.lines += pending.lines;
            outcome.rejected += pending.rejected;
            pending = {};
        }
        if (read == BatchLine::TooLong)
            source.skipRestOfLine();
    }
    if (!output.empty() && !write(output))
        return outcome;
    outcome.lines += pending.lines;
    outcome.rejected += pending.rejected;
    return outcome;
}

BatchOutcome SettleOnWorkers(LineSource& source, const OutputSink& write, const RegionalSettings& environment,
                             const SlipDefaults& defaults, int jobs, OutputFormat format,
                             const BatchLimits& limits) {
    BatchOutcome outcome;
    const ChunkSizes sizes = SizeChunks(jobs, limits);
    std::deque<std::unique_ptr<Chunk>> inFlight; // in input order
    std::vector<std::unique_ptr<Chunk>> spare;
    std::size_t inputInFlight = 0;
    std::size_t linesInFlight = 0;
    OutputEstimate estimate;
    WorkerPool pool(environment, defaults, jobs, format, sizes.outputBytes);
    std::string line;

    // Writes the output of the first chunk in flight. When a worker stopped it at its output
    // share, the rest of its lines are queued again; otherwise it is kept for reuse. False
    // when the output fails.
    const auto writeFront = [&] {
        Chunk& chunk = *inFlight.front();
        const auto inputEnd = [&chunk](std::size_t lines) {
            // The line too long that may end the chunk has no input kept.
            const std::size_t read = std::min(lines, chunk.ends.size());
            return read == 0 ? std::size_t{0} : chunk.ends[read - 1];
        };
        estimate.learn(chunk.settled - chunk.written, inputEnd(chunk.settled) - inputEnd(chunk.written),
                       chunk.output.size());
        const std::size_t answered = chunk.settled - chunk.written;
        chunk.written = chunk.settled;
        if (!chunk.output.empty() && !write(chunk.output))
            return false;
        pool.written(chunk.output.size());
        chunk.output.clear();
        outcome.lines += answered;
        // A chunk's rejected lines are counted once, when its last output is written.
        if (chunk.finished())
            outcome.rejected += chunk.rejected;
        if (!chunk.finished()) {
            pool.resume(chunk);
            return true;
        }
        inputInFlight -= chunk.input.size();
        linesInFlight -= chunk.lineCount();
        spare.push_back(std::move(inFlight.front()));
        inFlight.pop_front();
        return true;
    };
    // No room for one more chunk: the window is full, the input of the chunks in flight and
    // of the next may pass the input limit, or their output the output limit, by the estimate
    // or by the bytes already settled.
    const auto full = [&] {
        return inFlight.size() >= sizes.window || inputInFlight + sizes.inputBytes > limits.inputBytes ||
               estimate.of(linesInFlight, inputInFlight) >= static_cast<double>(limits.outputBytes) ||
               pool.outputInFlight() >= limits.outputBytes;
    };

    BatchLine read = BatchLine::Line;
    while (read != BatchLine::End) {
        std::unique_ptr<Chunk> chunk;
        if (spare.empty()) {
            chunk = std::make_unique<Chunk>();
        } else {
            chunk = std::move(spare.back());
            spare.pop_back();
            chunk->reset(sizes);
        }
        read = ReadChunk(source, line, *chunk, sizes, estimate);
        if (chunk->ends.empty() && !chunk->endsTooLong) {
            spare.push_back(std::move(chunk));
            break;
        }
        inputInFlight += chunk->input.size();
        linesInFlight += chunk->lineCount();
        pool.submit(*chunk);
        inFlight.push_back(std::move(chunk));
        // Writes what is ready, and waits for the first chunk when the window is full or
        // when a line too long must be answered before its rest is skipped.
        while (!inFlight.empty() &&
               (read == BatchLine::TooLong || full() || pool.isStopped(*inFlight.front()))) {
            pool.waitFor(*inFlight.front());
            if (!writeFront())
                return outcome;
        }
        if (read == BatchLine::TooLong)
            source.skipRestOfLine();
    }
    while (!inFlight.empty()) {
        pool.waitFor(*inFlight.front());
        if (!writeFront())
            return outcome;
    }
    return outcome;
}

} // namespace

LineSettler::LineSettler(const RegionalSettings& environment, OutputFormat format,
                         const SlipDefaults& defaults)
    : m_environment(environment)
    , m_defaults(defaults)
    , m_format(format)
    , m_settler(std::make_unique<Settler>()) {}

LineSettler::~LineSettler() = default;

bool LineSettler::settle(std::string_view line, std::string& out) {
    const std::size_t before = out.size();
    const bool rejected = settleLine(line, out);
    // The settler keeps the storage of its largest report: after a very large one it is
    // made anew, so that many threads do not each keep that much.
    if (out.size() - before > kLargeLineOutputBytes)
        m_settler = std::make_unique<Settler>();
    return rejected;
}

bool LineSettler::settleLine(std::string_view line, std::string& out) {
    bool rejected = true;
    if (IsBlank(line)) {
        AppendErrorLine(out, m_format, "blank line: no slip", std::nullopt, ErrorCode::Blank);
    } else {
        const std::size_t start = out.size();
        try {
            const SlipInput input = ReadSlip(line, m_environment, m_defaults);
            const SettledSlip& settled = m_settler->settle(input, SettledForFormat(m_format));
            rejected = settled.rejected();
            if (rejected)
                AppendErrorLine(out, m_format, settled.joinedMessages(), input.id, settled.code);
            else
                AppendResultLine(out, m_format, settled, input);
        } catch (const SlipError& error) {
            out.resize(start);
            AppendErrorLine(out, m_format, error.what(), error.id(), error.code().value_or(ErrorCode::Usage));
        } catch (const CliError& error) {
            out.resize(start);
            AppendErrorLine(out, m_format, error.what(), std::nullopt,
                            error.code().value_or(ErrorCode::Usage));
        } catch (const std::bad_alloc&) {
            out.resize(start);
            AppendErrorLine(out, m_format, kOutOfMemoryMessage, std::nullopt, ErrorCode::Memory);
        }
    }
    out += '\n';
    return rejected;
}

void LineSettler::settleTooLong(std::string& out) const {
    AppendErrorLine(out, m_format, kLineTooLongMessage, std::nullopt, ErrorCode::TooLong);
    out += '\n';
}

ChunkSizes SizeChunks(int jobs, const BatchLimits& limits) {
    const std::size_t window = 2 * static_cast<std::size_t>(std::max(jobs, 1));
    return {window, std::clamp<std::size_t>(limits.inputBytes / window, 1, kChunkInputBytes),
            std::max<std::size_t>(limits.outputBytes / window, 1)};
}

BatchOutcome SettleLines(LineSource& source, const OutputSink& write, const RegionalSettings& environment,
                         int jobs, OutputFormat format, const BatchLimits& limits,
                         const SlipDefaults& defaults) {
    if (jobs <= 1)
        return SettleOnThisThread(source, write, environment, defaults, format);
    return SettleOnWorkers(source, write, environment, defaults, jobs, format, limits);
}

int DefaultJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

} // namespace tallimo::cli
