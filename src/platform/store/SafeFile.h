#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Small file operations the stores share, written so that a crash or a power cut never leaves a
// half-written file behind and a bad file is never lost. Failures come back as text for the log.
class SafeFile {
public:
    // Renames `file` to `<file>.corrupt-<N>` with the first N for which neither that name nor any
    // companion name is taken, so nothing is overwritten. Companions (suffixes such as "-wal")
    // that exist beside `file` follow it under the same N. Returns the new path of `file`.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error,
                                                          std::span<const std::string_view> companions = {});

    // Writes `contents` to a fresh temporary file beside `file`, flushes it to the disk and renames
    // it over `file`, then flushes the folder. Readers see the old contents or the new, never a mix.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error);

    // The whole contents of `file`; nullopt with `error` set when it cannot be read.
    static std::optional<std::string> ReadAll(const std::filesystem::path& file, std::string& error);

    // Removes the temporary files WriteAtomically leaves when the process dies part-way, anywhere
    // under `folder`. Call it only while no other process writes there (see FolderLock). Returns
    // the paths removed.
    static std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& folder);

    // Flushes a folder's entries (new, renamed files) to the disk.
    static bool SyncFolder(const std::filesystem::path& folder, std::string& error);
};

} // namespace platform
