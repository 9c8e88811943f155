#include "cli/OutputWriter.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace tallimo::cli {

namespace {

// What the stop signals' handler shares with the writer. Both run on the one thread that
// takes the signals, so these flags need no more than volatile sig_atomic_t.
volatile std::sig_atomic_t g_lineOpen = 0;   // the output ends inside a line
volatile std::sig_atomic_t g_stopSignal = 0; // the signal that came while a line was open

void OnStopSignal(int signal) {
    // _exit alone is safe in a handler, and leaves no output behind: the writer keeps
    // nothing written and unsent, and no line is open.
    if (g_lineOpen == 0 || g_stopSignal != 0)
        _exit(128 + signal);
    g_stopSignal = signal;
}

// Ends the program once a stop signal has come and no line is open.
void EndIfStopped() {
    if (g_stopSignal != 0 && g_lineOpen == 0)
        _exit(128 + g_stopSignal);
}

} // namespace

FileDescriptorWriter::FileDescriptorWriter(int descriptor, WriteCall call)
    : m_descriptor(descriptor)
    , m_write(call != nullptr ? call : &::write) {
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

FileDescriptorWriter::~FileDescriptorWriter() {
    flushBuffer();
}

bool FileDescriptorWriter::writeOut(const char* bytes, std::size_t count) {
    if (m_error != 0)
        return false;
    while (count > 0) {
        std::size_t size = count;
        if (g_stopSignal != 0) {
            // After a stop signal, only the rest of the open line.
            EndIfStopped();
            if (const void* lineBreak = std::memchr(bytes, '\n', count))
                size = static_cast<std::size_t>(static_cast<const char*>(lineBreak) - bytes) + 1;
        }
        const std::sig_atomic_t wasOpen = g_lineOpen;
        g_lineOpen = 1; // the write may start a line: a signal now waits for its end
        const ssize_t written = m_write(m_descriptor, bytes, size);
        const int error = errno;
        if (written > 0) {
            const auto length = static_cast<std::size_t>(written);
            g_lineOpen = bytes[length - 1] == '\n' ? 0 : 1;
            bytes += length;
            count -= length;
            EndIfStopped();
            continue;
        }
        g_lineOpen = wasOpen;
        EndIfStopped();
        if (written < 0 && error == EINTR)
            continue;
        if (written < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
            // A non-blocking descriptor: wait until it takes more.
            pollfd wanted{.fd = m_descriptor, .events = POLLOUT, .revents = 0};
            if (::poll(&wanted, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        m_error = written < 0 ? error : EIO;
        return false;
    }
    return true;
}

bool FileDescriptorWriter::flushBuffer() {
    const auto count = static_cast<std::size_t>(pptr() - pbase());
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return writeOut(m_buffer.data(), count);
}

FileDescriptorWriter::int_type FileDescriptorWriter::overflow(int_type c) {
    if (!flushBuffer())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize FileDescriptorWriter::xsputn(const char* text, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), text, size);
        pbump(static_cast<int>(count));
        return count;
    }
    if (!flushBuffer())
        return 0;
    if (size >= m_buffer.size())
        return writeOut(text, size) ? count : 0;
    std::memcpy(pptr(), text, size);
    pbump(static_cast<int>(count));
    return count;
}

int FileDescriptorWriter::sync() {
    return flushBuffer() ? 0 : -1;
}

std::string CannotWriteMessage(const std::ostream& output) {
    std::string message = "cannot write the output";
    const auto* const writer = dynamic_cast<const FileDescriptorWriter*>(output.rdbuf());
    if (writer != nullptr && writer->error() != 0)
        message += std::string(": ") + std::strerror(writer->error());
    return message;
}

void EndOnStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    for (const int signal : {SIGINT, SIGTERM}) {
        // A signal ignored from the start stays ignored, as a shell's background job has it.
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

} // namespace tallimo::cli
