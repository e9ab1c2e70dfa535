// The progress file: any bytes as progress.json open cleanly (loaded or kept aside); then the rest
// of the input as writes (ints, floats, delete everything) must read back the same after a flush and
// a fresh open.
#include "engine/core/Log.h"
#include "engine/platform/ProgressStore.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path folder()
{
    static fs::path dir = [] {
        eng::Log::setSink([](eng::LogLevel, std::string_view) {});
        std::string pattern = (fs::temp_directory_path() / "emberleap-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

struct Value {
    bool isFloat;
    std::int32_t i;
    float f;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first two bytes split the input: the file, then the writes.
    size_t split = size >= 2 ? std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8) : 0;
    const uint8_t* file = data + (size >= 2 ? 2 : size);
    const uint8_t* ops = file + split;
    const uint8_t* end = data + size;

    fs::path dir = folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        fs::remove_all(entry.path(), ec);
    std::ofstream(dir / "progress.json", std::ios::binary).write(reinterpret_cast<const char*>(file), std::streamsize(split));

    std::map<std::string, Value> model;
    {
        eng::ProgressStore store;
        store.open(dir);
        while (ops < end) {
            uint8_t kind = *ops++ % 3;
            if (kind == 2) {
                store.deleteAll();
                model.clear();
                continue;
            }
            size_t keyLength = ops < end ? *ops++ % 16 : 0;
            std::string key;
            for (; keyLength > 0 && ops < end; --keyLength)
                key += char(*ops++ & 0x7f); // bytes beyond ASCII are a known limit of the key encoding
            std::uint32_t bits = 0;
            for (int b = 0; b < 4 && ops < end; ++b)
                bits = bits << 8 | *ops++;
            if (kind == 0) {
                store.setInt(key, std::int32_t(bits));
                model[key] = {false, std::int32_t(bits), 0};
            } else {
                float f;
                std::memcpy(&f, &bits, sizeof f);
                store.setFloat(key, f);
                if (std::isfinite(f))
                    model[key] = {true, 0, f};
            }
        }
        if (!store.flush())
            std::abort();
    }
    eng::ProgressStore again;
    if (!again.open(dir))
        std::abort();
    for (const auto& [key, v] : model) {
        float f = again.getFloat(key);
        bool same = again.hasKey(key) && (v.isFloat ? std::memcmp(&f, &v.f, sizeof f) == 0 : again.getInt(key) == v.i);
        if (!same)
            std::abort();
    }
    return 0;
}
