#pragma once

// Saving the report to a file: what the save dialog offers, and the writing with its checks.

#include <QString>

#include <string_view>

namespace tallimo {

// The save dialog's title and file types, in the order offered.
inline constexpr char kSaveTitle[] = "Save to File: ";
inline constexpr char kSaveFileTypes[] = "Word Document (*.doc);;Rich Text Format (*.rtf)";
inline constexpr char kSaveFirstType[] = "Word Document (*.doc)";
inline constexpr char kSaveSecondType[] = "Rich Text Format (*.rtf)";
inline constexpr char kSaveDefaultSuffix[] = "doc";

// The messages of a save that fails; the first is followed by the full file name.
inline constexpr char kCannotCreateFile[] = "Cannot create file ";
inline constexpr char kFailedToSaveStream[] = "Failed to Save Stream";

// Writes the RTF text to the file, replacing any file of that name only once the whole new
// text is written. A file that cannot be created (a missing folder, a read-only file or
// folder) throws kCannotCreateFile with the full file name and leaves an existing file as it
// was; a write that fails after that throws kFailedToSaveStream and leaves no partial file
// behind. Both are std::runtime_error.
void SaveRtfFile(const QString& fileName, std::string_view rtf);

} // namespace tallimo
