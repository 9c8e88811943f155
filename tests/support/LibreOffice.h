#pragma once

// Reads documents back through LibreOffice, run headless with a profile folder of its own,
// to check that a real word processor sees the text and formats we wrote.

#include <filesystem>
#include <string>
#include <vector>

namespace tallimo::test {

// The character formats LibreOffice gives a piece of text: colour as "#rrggbb" (empty when
// not set), size in points (0 when not set).
struct ConvertedFormat {
    std::string colour;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const ConvertedFormat&, const ConvertedFormat&) = default;
};

struct ConvertedRun {
    std::string text; // UTF-8; a tab is "\t", a line break inside the paragraph "\n"
    ConvertedFormat format;
};

struct ConvertedParagraph {
    std::string alignment = "start"; // "start", "center", "end" or "justify"
    // The paragraph's own character format: what an empty paragraph shows.
    ConvertedFormat format;
    std::vector<ConvertedRun> runs;

    std::string text() const;
};

// The soffice program on this machine, or an empty path when LibreOffice is not installed.
std::filesystem::path FindSoffice();

// Converts the file (any format LibreOffice opens) to flat ODF and reads its paragraphs.
// Throws std::runtime_error when LibreOffice fails or gives no output.
std::vector<ConvertedParagraph> ConvertWithLibreOffice(const std::filesystem::path& file);

// The same for a document held in memory, written to a temporary file with the extension.
std::vector<ConvertedParagraph> ConvertWithLibreOffice(const std::string& content,
                                                       const std::string& extension);

// Reads the paragraphs of a flat ODF (.fodt) text.
std::vector<ConvertedParagraph> ReadFlatOdf(const std::string& xml);

} // namespace tallimo::test
