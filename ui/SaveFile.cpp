#include "ui/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace tallimo {
namespace {

[[noreturn]] void ThrowCannotCreate(const QFileInfo& file) {
    const QString message =
        QString::fromLatin1(kCannotCreateFile) + QDir::toNativeSeparators(file.absoluteFilePath());
    throw std::runtime_error(message.toStdString());
}

// Read-only as the user sees it: not writable for this process, or writable by nobody at
// all. The second half keeps a read-only file read-only for a superuser too, whom the
// system would otherwise let replace it.
bool IsReadOnly(const QFileInfo& info) {
    constexpr QFileDevice::Permissions kAnyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & kAnyWrite);
}

} // namespace

void SaveRtfFile(const QString& fileName, std::string_view rtf) {
    const QFileInfo target(fileName);
    if (target.exists() && (target.isDir() || IsReadOnly(target)))
        ThrowCannotCreate(target);
    const QFileInfo folder(target.absolutePath());
    if (folder.isDir() && IsReadOnly(folder))
        ThrowCannotCreate(target);

    // The new text goes to a file beside the old one, which it replaces only once complete.
    QSaveFile file(target.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotCreate(target);
    const auto size = static_cast<qint64>(rtf.size());
    // The explicit flush and the size check matter: commit() alone lets a write that the
    // system cut short (a file-size limit, a full disk) pass as a complete file.
    if (file.write(rtf.data(), size) != size || !file.flush() || file.size() != size || !file.commit()) {
        file.cancelWriting();
        throw std::runtime_error(kFailedToSaveStream);
    }
}

} // namespace tallimo
