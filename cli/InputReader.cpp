#include "cli/InputReader.h"

#include "cli/CliError.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <utility>

namespace tallimo::cli {

FileDescriptorBuffer::FileDescriptorBuffer(int descriptor, std::string name, bool owned, ReadCall call)
    : m_descriptor(descriptor)
    , m_name(std::move(name))
    , m_owned(owned)
    , m_read(call != nullptr ? call : &::read) {
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
}

FileDescriptorBuffer::~FileDescriptorBuffer() {
    if (m_owned)
        ::close(m_descriptor);
}

FileDescriptorBuffer::int_type FileDescriptorBuffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    for (;;) {
        const ssize_t count = m_read(m_descriptor, m_buffer.data(), m_buffer.size());
        if (count > 0) {
            setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + count);
            return traits_type::to_int_type(*gptr());
        }
        if (count == 0)
            return traits_type::eof();
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            // A non-blocking descriptor: wait until there is something to read.
            pollfd wanted{.fd = m_descriptor, .events = POLLIN, .revents = 0};
            if (::poll(&wanted, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        throw CliError("cannot read " + m_name + ": " + std::strerror(error));
    }
}

namespace {

// A standard stream buffer's own failure (std::filebuf throws one) as a CliError with its
// reason; the FileDescriptorBuffer's CliError goes through as it is.
[[noreturn]] void ReadFailed(const std::ios_base::failure& failure) {
    throw CliError("cannot read the input: " + failure.code().message());
}

} // namespace

std::string ReadSlipText(std::istream& input) {
    std::string text;
    try {
        constexpr std::size_t kChunk = 65536;
        while (text.size() <= kMaxSlipBytes) {
            const std::size_t start = text.size();
            text.resize(start + kChunk);
            const std::streamsize count = input.rdbuf()->sgetn(text.data() + start, kChunk);
            text.resize(start + static_cast<std::size_t>(count));
            if (count == 0) {
                input.setstate(std::ios::eofbit);
                return text;
            }
        }
    } catch (const std::ios_base::failure& failure) {
        ReadFailed(failure);
    }
    throw CliError("the slip is larger than " + std::string(kMaxSlipText) + ": not read");
}

namespace {

// ReadBatchLine over a FileDescriptorBuffer: a whole buffer's worth of the line at a time.
BatchLine ReadBufferedLine(std::istream& input, FileDescriptorBuffer& buffer, std::string& line) {
    using Traits = std::istream::traits_type;
    bool any = false;
    for (;;) {
        if (Traits::eq_int_type(buffer.sgetc(), Traits::eof())) {
            input.setstate(std::ios::eofbit);
            break;
        }
        any = true;
        const std::string_view bytes = buffer.buffered();
        const auto* const lineBreak = static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
        const std::size_t count =
            lineBreak != nullptr ? static_cast<std::size_t>(lineBreak - bytes.data()) : bytes.size();
        if (count > kMaxSlipBytes - line.size()) {
            // Read up to the first byte beyond the limit, as byte by byte.
            buffer.take(kMaxSlipBytes - line.size() + 1);
            line.clear();
            return BatchLine::TooLong;
        }
        line.append(bytes.data(), count);
        if (lineBreak != nullptr) {
            buffer.take(count + 1);
            break;
        }
        buffer.take(count);
    }
    return any ? BatchLine::Line : BatchLine::End;
}

} // namespace

BatchLine ReadBatchLine(std::istream& input, std::string& line) {
    using Traits = std::istream::traits_type;
    line.clear();
    std::streambuf& buffer = *input.rdbuf();
    if (auto* const file = dynamic_cast<FileDescriptorBuffer*>(&buffer))
        return ReadBufferedLine(input, *file, line);
    bool any = false;
    try {
        for (;;) {
            const Traits::int_type c = buffer.sbumpc();
            if (Traits::eq_int_type(c, Traits::eof())) {
                input.setstate(std::ios::eofbit);
                break;
            }
            any = true;
            if (c == '\n')
                break;
            if (line.size() == kMaxSlipBytes) {
                line.clear();
                return BatchLine::TooLong;
            }
            line.push_back(Traits::to_char_type(c));
        }
    } catch (const std::ios_base::failure& failure) {
        ReadFailed(failure);
    }
    return any ? BatchLine::Line : BatchLine::End;
}

void SkipRestOfLine(std::istream& input) {
    using Traits = std::istream::traits_type;
    std::streambuf& buffer = *input.rdbuf();
    try {
        for (;;) {
            const Traits::int_type c = buffer.sbumpc();
            if (Traits::eq_int_type(c, Traits::eof())) {
                input.setstate(std::ios::eofbit);
                return;
            }
            if (c == '\n')
                return;
        }
    } catch (const std::ios_base::failure& failure) {
        ReadFailed(failure);
    }
}

} // namespace tallimo::cli
