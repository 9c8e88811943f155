#pragma once

// Where rule profiles are kept: a profile NAME is the file NAME.json in
// $XDG_DATA_HOME/tallimo/rules (by default ~/.local/share/tallimo/rules), and then in each
// folder of $XDG_DATA_DIRS (by default /usr/local/share and /usr/share) under tallimo/rules,
// where the package installs its own. The first one found is the profile.

#include "engine/Rules.h"

#include <bitset>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimo::cli {

// The folders searched for profiles, first to last, from the environment's XDG variables.
std::vector<std::filesystem::path> RuleProfileFolders();

// Whether the text can name a profile: letters, digits, '-', '_' and '.', not beginning with
// '.', at most 64 bytes. A name is never a path: a slip cannot make the program read a file
// of its choosing.
bool IsProfileName(std::string_view name);

// The file of the profile of that name, or nothing when no folder holds one.
std::optional<std::filesystem::path> FindRuleProfile(std::string_view name);

// The names of every profile found, each once (the first folder's wins), sorted.
std::vector<std::string> InstalledRuleProfiles();

// The most bytes a profile's file may hold.
inline constexpr std::size_t kMaxProfileBytes = std::size_t{64} * 1024;

// The text of the file, or nothing with `why` set when it cannot be read or is too large.
std::optional<std::string> ReadProfileFile(const std::filesystem::path& file, std::string& why);

// A profile as read: its rules, and which of its fields it gave, so that profiles and a slip's
// own fields can be laid one over another, the later winning field by field.
struct RuleProfile {
    Rules rules;
    // Bit i: the field kRuleFields[i] of the reader's table was given.
    std::bitset<32> given;
};

// The profile of that name, read with the slip reader's table of rules; nothing, with the
// message, for a name that is not found or a profile that cannot be read. Profiles read once are
// kept: a batch that names one on every line reads its file once.
std::optional<RuleProfile> LoadRuleProfile(std::string_view name, std::string& message);

// The profile in the file, read the same way (not kept).
std::optional<RuleProfile> LoadRuleProfileFile(const std::filesystem::path& file, std::string& message);

} // namespace tallimo::cli
