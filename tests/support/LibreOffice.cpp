#include "tests/support/LibreOffice.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tallimo::test {

std::string ConvertedParagraph::text() const {
    std::string joined;
    for (const ConvertedRun& run : runs)
        joined += run.text;
    return joined;
}

namespace {

// ---- A small, tolerant XML reader: enough for what LibreOffice writes. ----

struct Tag {
    std::string name;
    std::map<std::string, std::string> attributes;
    bool closing = false;
    bool selfClosing = false;
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string DecodeEntities(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const std::size_t end = text.find(';', i);
        if (end == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (!entity.empty() && entity[0] == '#') {
            const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            unsigned long value = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
            AppendUtf8(out, static_cast<char32_t>(value));
        } else {
            out += text.substr(i, end - i + 1);
        }
        i = end + 1;
    }
    return out;
}

Tag ParseTag(std::string_view inside) {
    Tag tag;
    std::size_t i = 0;
    if (!inside.empty() && inside[0] == '/') {
        tag.closing = true;
        i = 1;
    }
    if (!inside.empty() && inside.back() == '/') {
        tag.selfClosing = true;
        inside.remove_suffix(1);
    }
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < inside.size() && !isSpace(inside[i]))
        tag.name += inside[i++];
    while (i < inside.size()) {
        while (i < inside.size() && isSpace(inside[i]))
            ++i;
        std::string name;
        while (i < inside.size() && inside[i] != '=' && !isSpace(inside[i]))
            name += inside[i++];
        while (i < inside.size() && (isSpace(inside[i]) || inside[i] == '='))
            ++i;
        if (i >= inside.size() || (inside[i] != '"' && inside[i] != '\''))
            break;
        const char quote = inside[i++];
        const std::size_t end = inside.find(quote, i);
        if (end == std::string_view::npos)
            break;
        tag.attributes[name] = DecodeEntities(inside.substr(i, end - i));
        i = end + 1;
    }
    return tag;
}

std::optional<std::string> Attribute(const Tag& tag, const std::string& name) {
    const auto found = tag.attributes.find(name);
    if (found == tag.attributes.end())
        return std::nullopt;
    return found->second;
}

// ---- Styles ----

struct StyleProperties {
    std::optional<std::string> alignment;
    std::optional<std::string> colour;
    std::optional<double> points;
    std::optional<bool> bold, italic, underline, strikeOut;
};

void ReadTextProperties(const Tag& tag, StyleProperties& style) {
    if (auto colour = Attribute(tag, "fo:color"))
        style.colour = *colour;
    if (auto size = Attribute(tag, "fo:font-size")) {
        double points = 0;
        std::from_chars(size->data(), size->data() + size->size(), points);
        style.points = points;
    }
    if (auto weight = Attribute(tag, "fo:font-weight"))
        style.bold = *weight == "bold" || (*weight >= "600" && *weight <= "999");
    if (auto fontStyle = Attribute(tag, "fo:font-style"))
        style.italic = *fontStyle == "italic" || *fontStyle == "oblique";
    if (auto underline = Attribute(tag, "style:text-underline-style"))
        style.underline = *underline != "none";
    if (auto strike = Attribute(tag, "style:text-line-through-style"))
        style.strikeOut = *strike != "none";
}

std::string NormalisedAlignment(const std::string& align) {
    if (align == "left")
        return "start";
    if (align == "right")
        return "end";
    return align;
}

// Properties of `over` where it has them, else those of `under`.
StyleProperties Merge(const StyleProperties& under, const StyleProperties& over) {
    StyleProperties merged = under;
    if (over.alignment)
        merged.alignment = over.alignment;
    if (over.colour)
        merged.colour = over.colour;
    if (over.points)
        merged.points = over.points;
    if (over.bold)
        merged.bold = over.bold;
    if (over.italic)
        merged.italic = over.italic;
    if (over.underline)
        merged.underline = over.underline;
    if (over.strikeOut)
        merged.strikeOut = over.strikeOut;
    return merged;
}

ConvertedFormat ToFormat(const StyleProperties& style) {
    ConvertedFormat format;
    format.colour = style.colour.value_or("");
    format.points = style.points.value_or(0);
    format.bold = style.bold.value_or(false);
    format.italic = style.italic.value_or(false);
    format.underline = style.underline.value_or(false);
    format.strikeOut = style.strikeOut.value_or(false);
    return format;
}

} // namespace

std::vector<ConvertedParagraph> ReadFlatOdf(const std::string& xml) {
    std::map<std::string, StyleProperties> styles;
    std::vector<ConvertedParagraph> paragraphs;

    std::string currentStyle; // the style:style being read
    bool inBody = false;
    bool inParagraph = false;
    StyleProperties paragraphStyle;
    std::vector<StyleProperties> spans;

    auto appendText = [&](const std::string& text) {
        if (!inParagraph || text.empty())
            return;
        const ConvertedFormat format = ToFormat(spans.empty() ? paragraphStyle : spans.back());
        ConvertedParagraph& paragraph = paragraphs.back();
        if (!paragraph.runs.empty() && paragraph.runs.back().format == format)
            paragraph.runs.back().text += text;
        else
            paragraph.runs.push_back(ConvertedRun{text, format});
    };

    std::size_t i = 0;
    while (i < xml.size()) {
        const std::size_t open = xml.find('<', i);
        if (open == std::string::npos)
            break;
        if (open > i && inParagraph)
            appendText(DecodeEntities(std::string_view(xml).substr(i, open - i)));
        if (xml.compare(open, 4, "<!--") == 0) {
            const std::size_t end = xml.find("-->", open);
            i = end == std::string::npos ? xml.size() : end + 3;
            continue;
        }
        const std::size_t close = xml.find('>', open);
        if (close == std::string::npos)
            break;
        i = close + 1;
        if (xml[open + 1] == '?' || xml[open + 1] == '!')
            continue;
        const Tag tag = ParseTag(std::string_view(xml).substr(open + 1, close - open - 1));

        if (tag.name == "office:body") {
            inBody = !tag.closing;
        } else if (!inBody) {
            if (tag.name == "style:style" && !tag.closing) {
                currentStyle = Attribute(tag, "style:name").value_or("");
                StyleProperties inherited;
                if (auto parent = Attribute(tag, "style:parent-style-name"); parent && styles.count(*parent))
                    inherited = styles[*parent];
                styles[currentStyle] = inherited;
                if (tag.selfClosing)
                    currentStyle.clear();
            } else if (tag.name == "style:style" && tag.closing) {
                currentStyle.clear();
            } else if (tag.name == "style:paragraph-properties" && !currentStyle.empty() && !tag.closing) {
                if (auto align = Attribute(tag, "fo:text-align"))
                    styles[currentStyle].alignment = NormalisedAlignment(*align);
            } else if (tag.name == "style:text-properties" && !currentStyle.empty() && !tag.closing) {
                ReadTextProperties(tag, styles[currentStyle]);
            }
        } else if (tag.name == "text:p" || tag.name == "text:h") {
            if (tag.closing) {
                inParagraph = false;
                spans.clear();
                continue;
            }
            const std::string name = Attribute(tag, "text:style-name").value_or("");
            paragraphStyle = styles.count(name) ? styles[name] : StyleProperties{};
            ConvertedParagraph paragraph;
            paragraph.alignment = paragraphStyle.alignment.value_or("start");
            paragraph.format = ToFormat(paragraphStyle);
            paragraphs.push_back(paragraph);
            spans.clear();
            inParagraph = !tag.selfClosing;
        } else if (!inParagraph) {
            continue;
        } else if (tag.name == "text:span") {
            if (tag.closing) {
                if (!spans.empty())
                    spans.pop_back();
            } else {
                const std::string name = Attribute(tag, "text:style-name").value_or("");
                const StyleProperties& outer = spans.empty() ? paragraphStyle : spans.back();
                const StyleProperties span =
                    Merge(outer, styles.count(name) ? styles[name] : StyleProperties{});
                if (!tag.selfClosing)
                    spans.push_back(span);
            }
        } else if (tag.name == "text:tab" && !tag.closing) {
            appendText("\t");
        } else if (tag.name == "text:line-break" && !tag.closing) {
            appendText("\n");
        } else if (tag.name == "text:s" && !tag.closing) {
            int count = 1;
            if (auto c = Attribute(tag, "text:c"))
                std::from_chars(c->data(), c->data() + c->size(), count);
            appendText(std::string(static_cast<std::size_t>(count), ' '));
        }
    }
    return paragraphs;
}

std::filesystem::path FindSoffice() {
    if (const char* path = std::getenv("PATH")) {
        std::stringstream folders(path);
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / "soffice";
            if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
    }
    for (const char* candidate : {"/usr/bin/soffice", "/usr/lib/libreoffice/program/soffice"})
        if (access(candidate, X_OK) == 0)
            return candidate;
    return {};
}

namespace {

// One folder per test program for the LibreOffice profile and the conversions, removed at exit.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallimo-libreoffice-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a folder for LibreOffice");
        m_path = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& Work() {
    static const WorkFolder folder;
    return folder.path();
}

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs soffice with the arguments, its output into the log, for at most the given time.
int RunSoffice(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + arguments[0]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            throw std::runtime_error("LibreOffice did not finish within three minutes");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::vector<ConvertedParagraph> ConvertWithLibreOffice(const std::filesystem::path& file) {
    const std::filesystem::path soffice = FindSoffice();
    if (soffice.empty())
        throw std::runtime_error("LibreOffice (soffice) is not installed");
    static int conversions = 0;
    const std::filesystem::path outDir = Work() / ("out" + std::to_string(++conversions));
    std::filesystem::create_directories(outDir);
    const std::filesystem::path log = outDir / "soffice.log";

    const int status = RunSoffice(
        {soffice.string(), "-env:UserInstallation=file://" + (Work() / "profile").string(), "--headless",
         "--norestore", "--nologo", "--convert-to", "fodt", "--outdir", outDir.string(), file.string()},
        log);
    const std::filesystem::path converted = outDir / (file.stem().string() + ".fodt");
    if (status != 0 || !std::filesystem::exists(converted))
        throw std::runtime_error("LibreOffice could not convert " + file.string() + " (status " +
                                 std::to_string(status) + "): " + ReadWhole(log));
    return ReadFlatOdf(ReadWhole(converted));
}

std::vector<ConvertedParagraph> ConvertWithLibreOffice(const std::string& content,
                                                       const std::string& extension) {
    static int documents = 0;
    const std::filesystem::path file = Work() / ("document" + std::to_string(++documents) + extension);
    {
        std::ofstream out(file, std::ios::binary);
        out << content;
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
    }
    return ConvertWithLibreOffice(file);
}

} // namespace tallimo::test
