#include "settings/FilePort.h"

namespace settings {

namespace {
// Removes the temporary file unless it has become the real one.
class TemporaryFile {
public:
    TemporaryFile(FilePort& files, std::wstring path) : files_(files), path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!path_.empty())
            files_.Remove(path_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::wstring& Path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    FilePort& files_;
    std::wstring path_;
};
} // namespace

void SaveFileContents(FilePort& files, const std::wstring& path, std::string_view data)
{
    const std::wstring target = files.FinalPath(path);
    std::optional<std::wstring> tempName = files.CreateTemporaryBeside(target);
    if (!tempName) {
        files.OverwriteInPlace(target, data);
        return;
    }
    TemporaryFile temp(files, std::move(*tempName));
    files.WriteNewFile(temp.Path(), data);
    if (files.Exists(target))
        files.Replace(target, temp.Path());
    else
        files.Move(temp.Path(), target);
    temp.Keep();
}

} // namespace settings
