#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

namespace tallimo::cli {

// What write(2) does; a test puts a failing one in its place.
using WriteCall = ssize_t (*)(int descriptor, const void* buffer, std::size_t size);

// Standard output as a stream buffer that writes the file descriptor with write(2), so that
// a failed write keeps its reason. After a failure every later write fails too. Once a stop
// signal has come (EndOnStopSignals), it writes on to the end of the line it is in, if any,
// and ends the program there with 128 + the signal.
class FileDescriptorWriter final : public std::streambuf {
public:
    explicit FileDescriptorWriter(int descriptor, WriteCall call = nullptr);
    ~FileDescriptorWriter() override;
    FileDescriptorWriter(const FileDescriptorWriter&) = delete;
    FileDescriptorWriter& operator=(const FileDescriptorWriter&) = delete;

    // The errno of the write that failed, or 0.
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes the bytes, all of them unless a write fails; false when one does.
    bool writeOut(const char* bytes, std::size_t count);
    bool flushBuffer();

    int m_descriptor;
    WriteCall m_write;
    int m_error = 0;
    std::array<char, 65536> m_buffer{};
};

// "cannot write the output", with the reason when the output is a FileDescriptorWriter
// that knows it: "cannot write the output: No space left on device".
std::string CannotWriteMessage(const std::ostream& output);

// From now on SIGINT and SIGTERM end the program with 128 + the signal without cutting an
// output line: at once when no line is half written, otherwise once the
// FileDescriptorWriter has written the rest of it. A second signal ends it at once. Only
// the calling thread takes the signals: threads started later inherit the signal mask,
// and the batch's workers block them.
void EndOnStopSignals();

} // namespace tallimo::cli
