// Bakes the game's icon from its pixel-art source: one frame, scaled up by whole numbers (nearest) and
// centred on a square of each size asked for.
//   emberleap_iconbake SOURCE FRAME OUT.png:SIZE ...
#include "Bake.h"
#include "SpriteSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

spritebake::Image scaled(const spritebake::Image& art, int size)
{
    spritebake::Image out(size, size);
    // The smaller ratio fits both sides and keeps the proportions. Art of 24 by 32 on a size of
    // 128 gives 5 and 4, so k is 4: the picture is 96 by 128 and starts at x0 16, y0 0.
    const int k = std::max(1, std::min(size / art.width, size / art.height));
    const int x0 = (size - art.width * k) / 2, y0 = (size - art.height * k) / 2;
    // Walks the enlarged pixels and divides back to the source, so with k at 4 the columns 0 to 3
    // all copy source column 0.
    for (int y = 0; y < art.height * k; ++y)
        for (int x = 0; x < art.width * k; ++x)
            if (x0 + x < size && y0 + y < size)
                out.at(x0 + x, y0 + y) = art.at(x / k, y / k);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: emberleap_iconbake SOURCE FRAME OUT.png:SIZE ...\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "emberleap_iconbake: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto sheet = spritebake::parseSpriteSource(text.str(), argv[1], "icon", &error);
    if (!sheet) {
        std::fprintf(stderr, "emberleap_iconbake: %s\n", error.c_str());
        return 1;
    }
    // Points into sheet, which has to stay alive and unchanged until the last icon is written.
    const spritebake::SpriteFrame* frame = nullptr;
    for (const auto& f : sheet->frames)
        if (f.name == argv[2])
            frame = &f;
    if (!frame) {
        std::fprintf(stderr, "emberleap_iconbake: %s has no frame \"%s\"\n", argv[1], argv[2]);
        return 1;
    }
    // Each output is checked and written in turn, so a bad argument stops the run but leaves the
    // earlier files in place.
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        // Splitting at the last colon lets the path hold colons too: "a:b.png:64" gives "a:b.png"
        // and 64. Without a colon the size is 0, which the width test below refuses.
        const size_t colon = arg.rfind(':');
        const int size = colon == std::string::npos ? 0 : std::atoi(arg.c_str() + colon + 1);
        if (size < frame->image.width || size > 1024) {
            std::fprintf(stderr, "emberleap_iconbake: \"%s\": expected OUT.png:SIZE, SIZE at least %d\n",
                         arg.c_str(), frame->image.width);
            return 2;
        }
        if (!spritebake::writePng(arg.substr(0, colon), scaled(frame->image, size))) {
            std::fprintf(stderr, "emberleap_iconbake: cannot write %s\n", arg.substr(0, colon).c_str());
            return 1;
        }
    }
    return 0;
}
