#include "settings/FileContents.h"

#include "framework/Exceptions.h"
#include "framework/Handles.h"

namespace settings {

namespace {
fw::KernelHandle OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition)
{
    const HANDLE h = CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        fw::RaiseLastOsError();
    return fw::KernelHandle(h);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Deletes the temporary file unless it has become the real one.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!path_.empty())
            DeleteFileA(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    std::string path_;
};
} // namespace

std::string ReadFileContents(const std::string& path)
{
    const fw::KernelHandle file = OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    std::string data;
    char buffer[4096];
    DWORD got = 0;
    do {
        if (!ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr))
            fw::RaiseLastOsError();
        data.append(buffer, got);
    } while (got != 0);
    return data;
}

bool WriteAllContents(HANDLE file, std::string_view data)
{
    while (!data.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        data.remove_prefix(written);
    }
    return true;
}

void ReplaceFileContents(const std::string& path, std::string_view data, ContentWriter writer)
{
    char tempName[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(path).c_str(), "viv", 0, tempName))
        fw::RaiseLastOsError();
    TemporaryFile temp(tempName);
    {
        const fw::KernelHandle file = OpenFile(temp.Path(), GENERIC_WRITE, 0, CREATE_ALWAYS);
        // The data must be on the disk before the move makes it the real file.
        if (!writer(file.Get(), data) || !FlushFileBuffers(file.Get()))
            fw::RaiseLastOsError();
    }
    if (!MoveFileExA(temp.Path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fw::RaiseLastOsError();
    temp.Keep();
}

} // namespace settings
