#include "cli/BatchRunner.h"

#include "cli/CliError.h"
#include "cli/Output.h"
#include "cli/SlipReader.h"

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

// A run of consecutive input lines and, once a worker has settled them, their output.
struct Chunk {
    std::string input;             // the lines one after another, without line breaks
    std::vector<std::size_t> ends; // where each line ends in input
    bool endsTooLong = false;      // the chunk's last line was too long to read
    std::string output;
    bool done = false;

    void reset() {
        input.clear();
        ends.clear();
        endsTooLong = false;
        output.clear();
        done = false;
    }

    // Settles every line of the chunk into its output.
    void settle(LineSettler& settler) {
        const std::string_view lines = input;
        std::size_t begin = 0;
        for (const std::size_t end : ends) {
            settler.settle(lines.substr(begin, end - begin), output);
            begin = end;
        }
        if (endsTooLong)
            settler.settleTooLong(output);
    }
};

// The workers of a batch and the chunks between them and the calling thread, which reads
// the chunks, queues them and writes them out in order. Destroying the pool stops and joins
// the workers, whatever the calling thread is leaving by.
class WorkerPool {
public:
    WorkerPool(const RegionalSettings& environment, int jobs, OutputFormat format) {
        m_workers.reserve(static_cast<std::size_t>(jobs));
        for (int i = 0; i < jobs; ++i)
            m_workers.emplace_back([this, &environment, format] { work(environment, format); });
    }

    ~WorkerPool() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_queue.clear();
        }
        m_workReady.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(Chunk& chunk) {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(&chunk);
        }
        m_workReady.notify_one();
    }

    // Waits until the chunk is settled; rethrows what stopped a worker.
    void waitFor(const Chunk& chunk) {
        std::unique_lock lock(m_mutex);
        m_chunkDone.wait(lock, [&] { return chunk.done || m_failure; });
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

    bool isDone(const Chunk& chunk) {
        const std::lock_guard lock(m_mutex);
        if (m_failure)
            std::rethrow_exception(m_failure);
        return chunk.done;
    }

private:
    void work(const RegionalSettings& environment, OutputFormat format) {
        LineSettler settler(environment, format);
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
                chunk->settle(settler);
            } catch (...) {
                const std::lock_guard lock(m_mutex);
                if (!m_failure)
                    m_failure = std::current_exception();
            }
            {
                const std::lock_guard lock(m_mutex);
                chunk->done = true;
            }
            m_chunkDone.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_chunkDone;
    std::deque<Chunk*> m_queue; // chunks not yet taken, in input order
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::vector<std::thread> m_workers;
};

// Fills the chunk with the next lines. End when the input has ended (the chunk may still
// hold the last lines), TooLong when the chunk ends on a line too long to read.
BatchLine ReadChunk(LineSource& source, std::string& line, Chunk& chunk) {
    while (chunk.ends.size() < kChunkLines && chunk.input.size() < kChunkInputBytes) {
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

void SettleOnThisThread(LineSource& source, const OutputSink& write, const RegionalSettings& environment,
                        OutputFormat format) {
    LineSettler settler(environment, format);
    std::string line;
    std::string output;
    output.reserve(kOutputPieceBytes + std::size_t{64} * 1024);
    for (BatchLine read; (read = source.next(line)) != BatchLine::End;) {
        if (read == BatchLine::TooLong)
            settler.settleTooLong(output);
        else
            settler.settle(line, output);
        if (read == BatchLine::TooLong || output.size() >= kOutputPieceBytes) {
            if (!write(output))
                return;
            output.clear();
        }
        if (read == BatchLine::TooLong)
            source.skipRestOfLine();
    }
    if (!output.empty())
        write(output);
}

void SettleOnWorkers(LineSource& source, const OutputSink& write, const RegionalSettings& environment,
                     int jobs, OutputFormat format) {
    const std::size_t window = 2 * static_cast<std::size_t>(jobs);
    std::deque<std::unique_ptr<Chunk>> inFlight; // in input order
    std::vector<std::unique_ptr<Chunk>> spare;
    WorkerPool pool(environment, jobs, format);
    std::string line;

    // Writes the first chunk in flight and keeps it for reuse; false when the output fails.
    const auto writeFront = [&] {
        std::unique_ptr<Chunk> chunk = std::move(inFlight.front());
        inFlight.pop_front();
        const bool written = chunk->output.empty() || write(chunk->output);
        spare.push_back(std::move(chunk));
        return written;
    };

    BatchLine read = BatchLine::Line;
    while (read != BatchLine::End) {
        std::unique_ptr<Chunk> chunk;
        if (spare.empty()) {
            chunk = std::make_unique<Chunk>();
        } else {
            chunk = std::move(spare.back());
            spare.pop_back();
            chunk->reset();
        }
        read = ReadChunk(source, line, *chunk);
        if (chunk->ends.empty() && !chunk->endsTooLong) {
            spare.push_back(std::move(chunk));
            break;
        }
        pool.submit(*chunk);
        inFlight.push_back(std::move(chunk));
        // Writes what is ready, and waits for the first chunk when the window is full or
        // when a line too long must be answered before its rest is skipped.
        while (!inFlight.empty() &&
               (read == BatchLine::TooLong || inFlight.size() >= window || pool.isDone(*inFlight.front()))) {
            pool.waitFor(*inFlight.front());
            if (!writeFront())
                return;
        }
        if (read == BatchLine::TooLong)
            source.skipRestOfLine();
    }
    while (!inFlight.empty()) {
        pool.waitFor(*inFlight.front());
        if (!writeFront())
            return;
    }
}

} // namespace

void LineSettler::settle(std::string_view line, std::string& out) {
    if (IsBlank(line)) {
        AppendErrorLine(out, m_format, "blank line: no slip", std::nullopt);
    } else {
        const std::size_t start = out.size();
        try {
            const SlipInput input = ReadSlip(line, m_environment);
            const SettledSlip& settled = m_settler.settle(input, m_format == OutputFormat::Json);
            if (settled.rejected())
                AppendErrorLine(out, m_format, settled.joinedMessages(), input.id);
            else
                AppendResultLine(out, m_format, settled, input);
        } catch (const SlipError& error) {
            out.resize(start);
            AppendErrorLine(out, m_format, error.what(), error.id());
        } catch (const CliError& error) {
            out.resize(start);
            AppendErrorLine(out, m_format, error.what(), std::nullopt);
        } catch (const std::bad_alloc&) {
            out.resize(start);
            AppendErrorLine(out, m_format, kOutOfMemoryMessage, std::nullopt);
        }
    }
    out += '\n';
}

void LineSettler::settleTooLong(std::string& out) const {
    AppendErrorLine(out, m_format, kLineTooLongMessage, std::nullopt);
    out += '\n';
}

void SettleLines(LineSource& source, const OutputSink& write, const RegionalSettings& environment, int jobs,
                 OutputFormat format) {
    if (jobs <= 1)
        SettleOnThisThread(source, write, environment, format);
    else
        SettleOnWorkers(source, write, environment, jobs, format);
}

int DefaultJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

} // namespace tallimo::cli
