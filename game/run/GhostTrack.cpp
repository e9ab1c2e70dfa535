#include "game/run/GhostTrack.h"

#include "engine/platform/KeptFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <zlib.h>

namespace game {
namespace {

constexpr char kMagic[4] = {'E', 'M', 'G', 'H'};
// A climb of many hours is still far below this; anything above is not our file.
constexpr uint32_t kMaxPoses = 4u << 20;
constexpr size_t kMaxSprites = 0x7fff;
} // namespace

// The largest file a whole track can make, plus its sprite names.
const size_t kMaxGhostFileBytes = 64u + kMaxPoses * 6u + kMaxSprites * 256u;

namespace {

// The file's CRC-32 (zlib's, the common polynomial).
uint32_t checksum(const std::string& bytes)
{
    return uint32_t(::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// The low byte goes first whatever the machine's own byte order: 0x1234 is written as 34 12.
void put16(std::string& out, uint16_t v)
{
    out += char(v & 0xff);
    out += char(v >> 8);
}
void put32(std::string& out, uint32_t v)
{
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

// Reads the same low-byte-first layout from a string it only refers to, so the string must outlive
// it. Every read checks the remaining length and returns false at the end instead of running past
// it.
class Reader {
public:
    explicit Reader(const std::string& b) : b_(b) {}
    bool u8(uint8_t& v)
    {
        if (at_ + 1 > b_.size())
            return false;
        v = uint8_t(b_[at_++]);
        return true;
    }
    bool u16(uint16_t& v)
    {
        uint8_t lo, hi;
        if (!u8(lo) || !u8(hi))
            return false;
        v = uint16_t(lo | (hi << 8));
        return true;
    }
    bool u32(uint32_t& v)
    {
        uint16_t lo, hi;
        if (!u16(lo) || !u16(hi))
            return false;
        v = uint32_t(lo) | (uint32_t(hi) << 16);
        return true;
    }
    bool bytes(size_t n, std::string& out)
    {
        if (at_ + n > b_.size())
            return false;
        out.assign(b_, at_, n);
        at_ += n;
        return true;
    }
    size_t at() const { return at_; }

private:
    const std::string& b_;
    size_t at_ = 0;
};

} // namespace

// Rounds to the nearest sixteenth: 1.53 units is 24.48 steps, stored as 24 and read back as 1.5.
// Positions outside -2048 to 2047.9375 units are clamped to that range, since a plain cast would
// not fit 16 bits.
int16_t GhostTrack::toFixed(float units)
{
    const float v = std::round(units / kUnitsPerStep);
    return int16_t(std::clamp(v, -32768.0f, 32767.0f));
}

bool GhostTrack::spriteIndex(const std::string& name, uint16_t& index)
{
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i] == name) {
            index = uint16_t(i);
            return true;
        }
    // The file keeps a name's length in one byte, so a name over 255 bytes is refused here.
    if (sprites.size() >= kMaxSprites || name.size() > 255)
        return false;
    sprites.push_back(name);
    index = uint16_t(sprites.size() - 1);
    return true;
}

void GhostTrack::record(float seconds, eng::Vec2 at, uint16_t sprite, bool mirrored)
{
    // Written as a negation so that a NaN time is refused too.
    if (!(seconds >= 0))
        return;
    // In whole milliseconds, so that a clock standing exactly on a step is that step.
    const double wanted = std::floor(double(seconds) * 1000.0 / double(stepMs) + 1e-4);
    // Compared as a double before the cast, because a value too large for size_t has no defined
    // conversion.
    if (wanted >= double(kMaxPoses))
        return;
    const size_t index = size_t(wanted);
    GhostPose p;
    p.x = toFixed(at.x);
    p.y = toFixed(at.y);
    // Sprite 5 mirrored becomes 0x8005.
    p.frame = uint16_t((sprite & ~kMirrored) | (mirrored ? kMirrored : 0));
    // The gap of a jumped clock holds the pose where the hero reappeared.
    while (poses.size() <= index)
        poses.push_back(p);
}

bool GhostTrack::sample(float seconds, eng::Vec2& at, uint16_t& sprite, bool& mirrored) const
{
    if (poses.empty() || !(seconds >= 0) || seconds > length())
        return false;
    const float f = float(double(seconds) * 1000.0 / double(stepMs));
    // At 0.25 s with 100 ms steps f is 2.5, so poses 2 and 3 are blended half and half; x values
    // of 16 and 32 give 24 sixteenths, or 1.5 units. On the last pose j equals i, and the blend
    // returns that pose.
    const size_t i = std::min(size_t(f), poses.size() - 1);
    const size_t j = std::min(i + 1, poses.size() - 1);
    const float t = f - float(i);
    const GhostPose& a = poses[i];
    const GhostPose& b = poses[j];
    at.x = (float(a.x) + (float(b.x) - float(a.x)) * t) * kUnitsPerStep;
    at.y = (float(a.y) + (float(b.y) - float(a.y)) * t) * kUnitsPerStep;
    sprite = uint16_t(a.frame & ~kMirrored);
    mirrored = (a.frame & kMirrored) != 0;
    return true;
}

std::string encodeGhostTrack(const GhostTrack& track)
{
    std::string out(kMagic, 4);
    put16(out, GhostTrack::kVersion);
    put16(out, track.stepMs);
    put16(out, uint16_t(track.sprites.size()));
    put32(out, uint32_t(track.poses.size()));
    for (const std::string& s : track.sprites) {
        out += char(uint8_t(s.size()));
        out += s;
    }
    for (const GhostPose& p : track.poses) {
        put16(out, uint16_t(p.x));
        put16(out, uint16_t(p.y));
        put16(out, p.frame);
    }
    put32(out, checksum(out));
    return out;
}

bool decodeGhostTrack(const std::string& bytes, GhostTrack& track, std::string& why)
{
    track = GhostTrack{};
    auto damaged = [&](const char* what) {
        why = what;
        track = GhostTrack{};
        return false;
    };
    if (bytes.size() > kMaxGhostFileBytes)
        return damaged("too large");
    if (bytes.size() < 18 || bytes.compare(0, 4, kMagic, 4) != 0)
        return damaged("not a ghost file");
    Reader r(bytes);
    std::string skip;
    uint16_t version = 0, step = 0, spriteCount = 0;
    uint32_t count = 0, crc = 0;
    r.bytes(4, skip);
    r.u16(version);
    if (version != GhostTrack::kVersion)
        return damaged("unknown version");
    r.u16(step);
    r.u16(spriteCount);
    r.u32(count);
    if (step == 0 || count > kMaxPoses || spriteCount > kMaxSprites)
        return damaged("bad header");
    for (uint16_t i = 0; i < spriteCount; ++i) {
        uint8_t n = 0;
        std::string name;
        if (!r.u8(n) || !r.bytes(n, name))
            return damaged("cut short");
        track.sprites.push_back(std::move(name));
    }
    if (bytes.size() - r.at() != size_t(count) * 6u + 4u)
        return damaged("wrong length");
    // The checksum first: a damaged file is not worth decoding pose by pose.
    const size_t body = bytes.size() - 4;
    Reader end(bytes);
    end.bytes(body, skip);
    end.u32(crc);
    if (crc != checksum(bytes.substr(0, body)))
        return damaged("checksum");
    track.poses.resize(count);
    for (GhostPose& p : track.poses) {
        uint16_t x = 0, y = 0; // the length was checked: both are read
        r.u16(x);
        r.u16(y);
        r.u16(p.frame);
        p.x = int16_t(x);
        p.y = int16_t(y);
        if ((p.frame & ~GhostTrack::kMirrored) >= spriteCount)
            return damaged("a pose names no sprite");
    }
    track.stepMs = step;
    return true;
}

void GhostTrack::putBefore(const GhostTrack& earlier, size_t from)
{
    if (earlier.poses.empty() || earlier.stepMs != stepMs)
        return;
    GhostTrack merged = earlier;
    merged.poses.resize(std::min(merged.poses.size(), from));
    const GhostPose last = merged.poses.back();
    while (merged.poses.size() < std::min(from, poses.size()))
        merged.poses.push_back(last);
    for (size_t i = merged.poses.size(); i < poses.size(); ++i) {
        GhostPose p = poses[i];
        uint16_t sprite = 0;
        if (!merged.spriteIndex(sprites[p.frame & ~kMirrored], sprite))
            return; // the table is full: the merge is given up, this session's track stands
        p.frame = uint16_t(sprite | (p.frame & kMirrored));
        merged.poses.push_back(p);
    }
    *this = std::move(merged);
}

bool writeGhostFile(const std::filesystem::path& file, const GhostTrack& track, std::string& error)
{
    eng::KeptFile kept(file, "ghost");
    if (!kept.replace(encodeGhostTrack(track))) {
        error = file.string() + ": cannot write the ghost";
        return false;
    }
    return true;
}

bool readGhostFile(const std::filesystem::path& file, GhostTrack& track, std::string& error)
{
    track = GhostTrack{};
    std::string bytes, why;
    switch (readKeptFile(eng::ProgressStoreFiles::system(), file, kMaxGhostFileBytes, bytes, why)) {
    case eng::ReadResult::Missing:
        error = file.string() + ": no ghost file";
        return false;
    case eng::ReadResult::Unreadable:
        error = file.string() + ": cannot read the ghost file (" + why + "), left it untouched";
        return false;
    case eng::ReadResult::Read:
        break;
    }
    if (!decodeGhostTrack(bytes, track, why)) {
        error = file.string() + ": damaged ghost file (" + why + "), ignored";
        return false;
    }
    return true;
}

} // namespace game
