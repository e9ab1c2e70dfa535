/*
 * Gives tests a private place on disk and two helpers that write and read whole files. Both
 * helpers open files in binary mode, so line endings are not translated either way.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace test {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "emberleap-store-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so the pattern must be a mutable string. The
        // pointer it returns points into that buffer, and path_ takes its own copy before the
        // buffer goes.
        if (char* made = ::mkdtemp(pattern.data()))
            path_ = made;
        else
            ADD_FAILURE() << "cannot make a temporary folder";
    }
    ~TempFolder()
    {
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, while the other object may still use it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(out.good()) << "cannot write " << file;
}

inline std::string readText(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace test
