#include "cli/RuleProfiles.h"

#include "cli/CliError.h"
#include "cli/Quoting.h"
#include "cli/SlipReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

namespace tallimo::cli {

namespace {

constexpr std::string_view kProfileExtension = ".json";
constexpr std::size_t kMaxNameBytes = 64;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The folders of a colon-separated list, only absolute ones, as the XDG rules say.
void AddFolders(std::string_view list, std::vector<std::filesystem::path>& folders) {
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view folder = list.substr(0, colon);
        if (!folder.empty() && folder.front() == '/')
            folders.push_back(std::filesystem::path(folder) / "tallimo" / "rules");
        if (colon == std::string_view::npos)
            break;
        list.remove_prefix(colon + 1);
    }
}

} // namespace

std::vector<std::filesystem::path> RuleProfileFolders() {
    std::vector<std::filesystem::path> folders;
    std::string home = Environment("XDG_DATA_HOME");
    if (home.empty() || home.front() != '/') {
        const std::string user = Environment("HOME");
        home = user.empty() ? std::string() : user + "/.local/share";
    }
    AddFolders(home, folders);
    std::string shared = Environment("XDG_DATA_DIRS");
    if (shared.empty())
        shared = "/usr/local/share:/usr/share";
    AddFolders(shared, folders);
    return folders;
}

bool IsProfileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.')
        return false;
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.';
    });
}

std::optional<std::filesystem::path> FindRuleProfile(std::string_view name) {
    if (!IsProfileName(name))
        return std::nullopt;
    const std::string file = std::string(name) + std::string(kProfileExtension);
    for (const std::filesystem::path& folder : RuleProfileFolders()) {
        std::error_code error;
        const std::filesystem::path candidate = folder / file;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> InstalledRuleProfiles() {
    std::set<std::string> names;
    for (const std::filesystem::path& folder : RuleProfileFolders()) {
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string file = entry->path().filename().string();
            if (!file.ends_with(kProfileExtension))
                continue;
            const std::string name = file.substr(0, file.size() - kProfileExtension.size());
            std::error_code typeError;
            if (IsProfileName(name) && std::filesystem::is_regular_file(entry->path(), typeError))
                names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

std::optional<std::string> ReadProfileFile(const std::filesystem::path& file, std::string& why) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    std::array<char, 8192> buffer{};
    while (true) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            why = std::strerror(errno);
            ::close(descriptor);
            return std::nullopt;
        }
        if (count == 0)
            break;
        text.append(buffer.data(), static_cast<std::size_t>(count));
        if (text.size() > kMaxProfileBytes) {
            why = "larger than 64 KiB";
            ::close(descriptor);
            return std::nullopt;
        }
    }
    ::close(descriptor);
    return text;
}

std::optional<RuleProfile> LoadRuleProfileFile(const std::filesystem::path& file, std::string& message) {
    const std::string label = "rules file " + QuoteInput(file.string());
    std::string why;
    const std::optional<std::string> text = ReadProfileFile(file, why);
    if (!text) {
        message = label + ": cannot be read: " + why;
        return std::nullopt;
    }
    try {
        return ReadRuleProfile(*text, label);
    } catch (const CliError& error) {
        message = error.what();
        return std::nullopt;
    }
}

std::optional<RuleProfile> LoadRuleProfile(std::string_view name, std::string& message) {
    // Each profile read once a run, whatever threads ask for it.
    static std::mutex lock;
    static std::map<std::string, RuleProfile, std::less<>> read;
    const std::lock_guard guard(lock);
    if (const auto found = read.find(name); found != read.end())
        return found->second;
    const std::string label = "rules " + QuoteInput(name);
    const std::optional<std::filesystem::path> file = FindRuleProfile(name);
    if (!file) {
        message = label + ": no such profile";
        if (!IsProfileName(name)) {
            message += " (a name of letters, digits, \"-\", \"_\" and \".\")";
        } else {
            message += " in";
            const std::vector<std::filesystem::path> folders = RuleProfileFolders();
            for (std::size_t i = 0; i < folders.size(); ++i)
                message += (i == 0 ? " " : ", ") + folders[i].string();
        }
        return std::nullopt;
    }
    std::string why;
    const std::optional<std::string> text = ReadProfileFile(*file, why);
    if (!text) {
        message = label + ": " + QuoteInput(file->string()) + " cannot be read: " + why;
        return std::nullopt;
    }
    try {
        return read.emplace(std::string(name), ReadRuleProfile(*text, label)).first->second;
    } catch (const CliError& error) {
        message = error.what();
        return std::nullopt;
    }
}

} // namespace tallimo::cli
