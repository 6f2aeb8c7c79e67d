#pragma once
// The few file operations the settings file's save needs, named after what
// the save does with them, so that the choice between them can be tested with
// a fake that answers as Windows would. Paths are wide: a folder named outside
// the ANSI code page must work.
#include <optional>
#include <string>
#include <string_view>

namespace settings {

class FilePort {
public:
    FilePort() = default;
    virtual ~FilePort() = default;
    FilePort(const FilePort&) = delete;
    FilePort& operator=(const FilePort&) = delete;

    // The file a path names once links are followed; the path itself where
    // there is no such file or the system cannot tell.
    virtual std::wstring FinalPath(const std::wstring& path) = 0;
    virtual bool Exists(const std::wstring& path) = 0;
    // A new empty file in the folder of the path, or nothing when the folder
    // takes no new file (no right to create one there).
    virtual std::optional<std::wstring> CreateTemporaryBeside(const std::wstring& path) = 0;
    // Fills a file made by CreateTemporaryBeside and puts the data on the disk; raises on failure.
    virtual void WriteNewFile(const std::wstring& path, std::string_view data) = 0;
    // The replacement takes the place of the existing target, which keeps its
    // attributes and permissions; raises on failure, the target then intact.
    virtual void Replace(const std::wstring& target, const std::wstring& replacement) = 0;
    // Renames a file to a name that is free; raises on failure.
    virtual void Move(const std::wstring& from, const std::wstring& to) = 0;
    // Rewrites an existing file through its own handle; raises on failure.
    virtual void OverwriteInPlace(const std::wstring& path, std::string_view data) = 0;
    virtual void Remove(const std::wstring& path) noexcept = 0;
};

// Replaces the contents of the file at the path (or of the file a link there
// names; the link stays). Where the folder takes a temporary file, the data
// goes there first and then replaces the file in one step, so a crash or a
// full disk never leaves it truncated; where it does not, the file is
// rewritten in place. A failure is raised and leaves no temporary file.
void SaveFileContents(FilePort& files, const std::wstring& path, std::string_view data);

// The port over the real file system (Win32FilePort).
FilePort& SystemFilePort();

} // namespace settings
