/*
 * Moves, writes, reads and cleans up files through POSIX calls so that a crash or a name clash
 * does not cost existing data. Replacing a file goes through a temporary beside it, which is
 * flushed, renamed over the target and followed by a flush of the folder; moving a file aside uses
 * a rename that refuses to overwrite. Failures come back as text in the caller's error string,
 * mostly beside a false or empty result. Temporaries left by a process that died are recognised
 * later by their name pattern.
 */
#include "platform/store/SafeFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Reason(int err) { return std::strerror(err); }

// Looks at the name itself without following links, so a dangling symlink counts as taken. A
// status that cannot be read also counts as taken, because only a definite "not found" frees the
// name.
bool Taken(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Appends to the whole file name and keeps its extension: "a.db" with "-wal" gives "a.db-wal".
fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Renames without replacing an existing target. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    // These two codes mean that the flag or the call is not supported; other errors are real
    // failures of the rename.
    if (err != EINVAL && err != ENOSYS) return err;
    // The file system cannot refuse to replace: check first (a race here needs two writers).
    if (Taken(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may accept only part of the data: if 4 of 10 bytes go out, the loop carries on
        // with the other 6.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A bare file name has an empty parent, which cannot be opened as a folder, so the current folder
// stands for it.
fs::path FolderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

} // namespace

// Takes the first number for which the main name and every companion name are free, so that the
// whole set shares one number. If only "a.db.corrupt-1-wal" exists, the file still becomes
// "a.db.corrupt-2". A returned path means that the main file moved; error may be non-empty even
// then, when a companion stayed behind.
std::optional<fs::path> SafeFile::MoveAside(const fs::path& file, std::string& error,
                                            std::span<const std::string_view> companions) {
    error.clear();
    for (int n = 1; n < 100000; ++n) {
        const fs::path aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
        bool free = !Taken(aside);
        for (const std::string_view c : companions) free = free && !Taken(WithSuffix(aside, c));
        if (!free) continue;
        const int err = RenameNoReplace(file, aside);
        // Another process took the name after the check above, so the next number is tried.
        if (err == EEXIST) continue;
        if (err != 0) {
            error = "cannot rename " + file.string() + " to " + aside.string() + ": " + Reason(err);
            return std::nullopt;
        }
        for (const std::string_view c : companions) {
            const fs::path from = WithSuffix(file, c);
            if (!Taken(from)) continue;
            const int cerr = RenameNoReplace(from, WithSuffix(aside, c));
            // The main file has already moved, so a companion's failure is noted and the rest are
            // still tried.
            if (cerr != 0) {
                if (!error.empty()) error += "; ";
                error += "cannot rename " + from.string() + ": " + Reason(cerr);
            }
        }
        std::string syncError;
        SyncFolder(FolderOf(file), syncError);
        return aside;
    }
    error = "no free name to move " + file.string() + " aside";
    return std::nullopt;
}

bool SafeFile::WriteAtomically(const fs::path& file, std::string_view contents, std::string& error) {
    static std::atomic<unsigned> counter{0};
    // The temporary sits in the target's folder because rename cannot cross file systems. The
    // process id separates processes, and the counter separates calls within one.
    const fs::path temp =
        WithSuffix(file, ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + Reason(errno);
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    const int writeErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + temp.string() + ": " + Reason(written ? errno : writeErr);
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        error = "cannot rename " + temp.string() + " to " + file.string() + ": " + Reason(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // False here means only that the folder flush failed; the new contents are already in place
    // under the final name.
    return SyncFolder(FolderOf(file), error);
}

// An empty file gives an empty string, not nullopt, so callers can tell it from a failure.
std::optional<std::string> SafeFile::ReadAll(const fs::path& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + Reason(errno);
        return std::nullopt;
    }
    std::string out;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot read " + file.string() + ": " + Reason(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

namespace {

// "<name>.tmp-<process>-<count>", as WriteAtomically names its temporary files.
bool IsTemporaryName(const std::string& name) {
    const std::size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return false;
    // Skips the 5 characters of ".tmp-". For "save.json.tmp-412-0" the rest is "412-0", split at
    // its first dash into "412" and "0", both digits, so it matches; "12-3-4" fails because "3-4"
    // is not all digits.
    const std::string_view rest = std::string_view(name).substr(at + 5);
    const std::size_t dash = rest.find('-');
    const auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dash != std::string_view::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

} // namespace

// Goes by name alone and does not ask whether the process in the name still runs. Call it when
// nobody is writing under this folder, or a write in progress loses its temporary and its rename
// fails.
std::vector<fs::path> SafeFile::RemoveStaleTemporaries(const fs::path& folder) {
    std::vector<fs::path> removed;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsTemporaryName(it->path().filename().string())) continue;
        std::error_code removeError;
        // A file that cannot be removed is left out of the result, and the walk goes on.
        if (fs::remove(it->path(), removeError)) removed.push_back(it->path());
    }
    return removed;
}

// Flushing a file does not cover its directory entry, so a new or renamed name needs this flush of
// the folder to survive a crash.
bool SafeFile::SyncFolder(const fs::path& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open folder " + folder.string() + ": " + Reason(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = "cannot flush folder " + folder.string() + ": " + Reason(errno);
    ::close(fd);
    return ok;
}

} // namespace platform
