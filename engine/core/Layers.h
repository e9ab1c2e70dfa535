#pragma once
// The 32 named physics layers and masks of them. Names come from assets/settings/physics.json.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct LayerMask {
    uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
    static LayerMask of(int layer) { return LayerMask{layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    static LayerMask all() { return LayerMask{0xffffffffu}; }
};

class LayerTable {
public:
    static constexpr int kCount = 32;
    LayerTable();
    // The layer's index, or -1 when no layer has that name.
    int find(std::string_view name) const;
    const std::string& name(int layer) const;
    // Names the layer; an empty name frees it.
    void setName(int layer, std::string name);

private:
    std::array<std::string, kCount> names_;
};

} // namespace eng
