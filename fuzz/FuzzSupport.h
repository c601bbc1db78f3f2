#pragma once

// What the fuzz targets share: a scratch folder for the files a reader wants on disk, and a data
// folder that is the shipped one except for the folders an input is written into.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/resources/DataFolder.h"

namespace fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own under the temporary folder, removed when the target ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes `bytes` to `path` (relative to the folder, or a path inside it), making folders as
    // needed, and returns the file's path.
    std::filesystem::path Write(const std::filesystem::path& path, std::string_view bytes) const {
        const std::filesystem::path file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        // A link to a shipped file is replaced, never written through; a file of ours is only
        // rewritten (taking it away and making it anew costs the file system more than the read).
        if (std::filesystem::is_symlink(file)) std::filesystem::remove(file);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path root_;
};

// A data folder under `scratch`/data: every top-level entry of the shipped data is linked, except
// "Scenes" and the folders named in `own`, which are real folders holding links to the shipped
// files, so that an input (or a scene of the target's own) written there replaces or joins them
// without touching the checkout.
inline std::filesystem::path MakeDataFolder(const ScratchFolder& scratch, std::initializer_list<std::string_view> own) {
    namespace fs = std::filesystem;
    const fs::path shipped = platform::DefaultDataFolder();
    const fs::path data = scratch.root() / "data";
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        bool isOwn = name == "Scenes";
        for (std::string_view o : own) isOwn = isOwn || o == name;
        if (!isOwn) {
            fs::create_directory_symlink(entry.path(), data / name);
            continue;
        }
        fs::create_directories(data / name);
        for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
            const fs::path to = data / name / fs::relative(file.path(), entry.path());
            if (file.is_directory())
                fs::create_directories(to);
            else
                fs::create_symlink(file.path(), to);
        }
    }
    for (std::string_view o : own) fs::create_directories(data / o);
    return data;
}

// Readers log what they refuse; at a million inputs that is noise. (Error lines still reach
// standard error: scripts/fuzz keeps them in each target's log.)
inline void QuietLog() { platform::Log::SetEnabled(false); }

} // namespace fuzz
