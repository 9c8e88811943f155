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
    throw CliError("the slip is larger than " + std::string(kMaxSlipText) + ": not read", ErrorCode::TooLong);
}

namespace {

// The bytes a stream buffer holds, read and not yet taken, and taking some of them. The get
// area is the buffer's own; reaching it through a member pointer named by a class derived
// from std::streambuf is how a class outside the buffer may.
class GetArea final : public std::streambuf {
public:
    static std::string_view Of(std::streambuf& buffer) {
        char* const begin = (buffer.*&GetArea::gptr)();
        return {begin, static_cast<std::size_t>((buffer.*&GetArea::egptr)() - begin)};
    }
    // Takes the first count of the bytes Of gave.
    static void Take(std::streambuf& buffer, std::size_t count) {
        (buffer.*&GetArea::gbump)(static_cast<int>(count));
    }
};

// The buffered bytes after making sure there is at least one to read: empty at the end of
// the input. From a buffer that keeps no get area the next byte is taken into byte, and
// single says so: the view is then of byte.
std::string_view NextBytes(std::istream& input, std::streambuf& buffer, char& byte, bool& single) {
    using Traits = std::istream::traits_type;
    single = false;
    const Traits::int_type c = buffer.sgetc();
    if (Traits::eq_int_type(c, Traits::eof())) {
        input.setstate(std::ios::eofbit);
        return {};
    }
    const std::string_view bytes = GetArea::Of(buffer);
    if (!bytes.empty())
        return bytes;
    byte = Traits::to_char_type(buffer.sbumpc());
    single = true;
    return {&byte, 1};
}

// How much a view of the buffered bytes may take in one step: gbump takes an int.
constexpr std::size_t kMostTakenAtOnce = std::size_t{1} << 30;

// What a piece of a line takes from the buffered bytes, and whether the reading stops there.
struct Taken {
    std::size_t bytes = 0;
    bool stop = false;
};

// Reads towards the next line break, the bytes the buffer holds at a time: piece is given the
// bytes before the line break (all of them when there is none) and whether the line break
// follows them, and says how many bytes to take, the line break among them, and whether to
// stop. Stops at the end of the input too; gives whether there was any byte to read.
template <typename Piece>
bool ReadLinePieces(std::istream& input, Piece piece) {
    std::streambuf& buffer = *input.rdbuf();
    bool any = false;
    try {
        for (;;) {
            char byte = 0;
            bool single = false;
            std::string_view bytes = NextBytes(input, buffer, byte, single);
            if (bytes.empty())
                break;
            any = true;
            bytes = bytes.substr(0, kMostTakenAtOnce);
            const auto* const lineBreak =
                static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
            const std::size_t count =
                lineBreak != nullptr ? static_cast<std::size_t>(lineBreak - bytes.data()) : bytes.size();
            const Taken taken = piece(bytes.substr(0, count), lineBreak != nullptr);
            // A single byte is taken already.
            if (!single)
                GetArea::Take(buffer, taken.bytes);
            if (taken.stop)
                break;
        }
    } catch (const std::ios_base::failure& failure) {
        ReadFailed(failure);
    }
    return any;
}

} // namespace

BatchLine ReadBatchLine(std::istream& input, std::string& line) {
    line.clear();
    bool tooLong = false;
    const bool any = ReadLinePieces(input, [&line, &tooLong](std::string_view bytes, bool lineBreak) {
        if (bytes.size() > kMaxSlipBytes - line.size()) {
            // Read up to the first byte beyond the limit, as byte by byte.
            const std::size_t taken = kMaxSlipBytes - line.size() + 1;
            line.clear();
            tooLong = true;
            return Taken{taken, true};
        }
        line.append(bytes);
        return Taken{bytes.size() + (lineBreak ? 1 : 0), lineBreak};
    });
    if (tooLong)
        return BatchLine::TooLong;
    return any ? BatchLine::Line : BatchLine::End;
}

void SkipRestOfLine(std::istream& input) {
    ReadLinePieces(input, [](std::string_view bytes, bool lineBreak) {
        return Taken{bytes.size() + (lineBreak ? 1 : 0), lineBreak};
    });
}

} // namespace tallimo::cli
