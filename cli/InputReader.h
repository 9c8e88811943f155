#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

namespace tallimo::cli {

// The largest slip, and the longest line of a batch, that tallimo-cli reads: 1 MiB. Far
// beyond any real slip, small enough that no input can make the program grow without end.
inline constexpr std::size_t kMaxSlipBytes = std::size_t{1} << 20;
inline constexpr std::string_view kMaxSlipText = "1 MiB (1,048,576 bytes)";

// The batch line's error for a line beyond kMaxSlipBytes.
inline constexpr std::string_view kLineTooLongMessage = "line larger than 1 MiB (1,048,576 bytes): not read";

// What read(2) does; a test puts a failing one in its place.
using ReadCall = ssize_t (*)(int descriptor, void* buffer, std::size_t size);

// Standard input or a FILE as a stream buffer that reads the file descriptor with read(2).
// A failed read throws CliError "cannot read NAME: <reason>" (name "the input" for standard
// input, the quoted file name for a FILE), which the readers below let through. It owns the
// descriptor when asked to and closes it.
class FileDescriptorBuffer final : public std::streambuf {
public:
    FileDescriptorBuffer(int descriptor, std::string name, bool owned = false, ReadCall call = nullptr);
    ~FileDescriptorBuffer() override;
    FileDescriptorBuffer(const FileDescriptorBuffer&) = delete;
    FileDescriptorBuffer& operator=(const FileDescriptorBuffer&) = delete;

protected:
    int_type underflow() override;

private:
    int m_descriptor;
    std::string m_name;
    bool m_owned;
    ReadCall m_read;
    std::array<char, 65536> m_buffer{};
};

// The whole input as one slip's text. Throws CliError when it cannot be read or holds more
// than kMaxSlipBytes; it stops reading within 64 KiB past that.
std::string ReadSlipText(std::istream& input);

enum class BatchLine {
    End,     // no more lines
    Line,    // line holds the next line, without its line break
    TooLong, // the next line holds more than kMaxSlipBytes: its first bytes are read, not kept
};

// Reads the next line of a batch into line. It stops as soon as a line proves longer than
// kMaxSlipBytes; SkipRestOfLine then reads past the rest of it without keeping it, so that
// the next call gives the line after it. Both throw CliError when the input cannot be read.
// Both look for the line break in the bytes the stream's buffer holds at once, whatever
// the buffer, rather than byte by byte; they read one byte at a time only from a buffer
// that holds none.
BatchLine ReadBatchLine(std::istream& input, std::string& line);
void SkipRestOfLine(std::istream& input);

} // namespace tallimo::cli
