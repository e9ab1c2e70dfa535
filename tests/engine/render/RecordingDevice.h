#pragma once
// A render device that draws nothing and remembers what it was asked to do.
#include "engine/render/RenderDevice.h"

#include <vector>

namespace test {

class RecordingDevice : public eng::RenderDevice {
public:
    struct Run {
        // Not owned, so it is only good for use while the texture lives.
        const eng::Texture* texture;
        eng::BlendMode blend;
        int quads;
    };
    struct Clear {
        eng::Rect area;
        eng::Color color;
    };
    std::vector<Run> runs;
    std::vector<eng::SpriteVertex> vertices; // every quad drawn, in order
    std::vector<Clear> clears;
    std::vector<eng::Rect> viewports;
    std::vector<glm::mat4> matrices; // one per run

    void drawRuns(const glm::mat4& vp, std::span<const eng::SpriteVertex> v,
                  std::span<const eng::BatchRun> r) override
    {
        for (const eng::BatchRun& run : r) {
            runs.push_back({run.texture, run.blend, run.quadCount});
            matrices.push_back(vp);
            vertices.insert(vertices.end(), v.begin() + run.firstQuad * 4,
                            v.begin() + (run.firstQuad + run.quadCount) * 4);
        }
    }
    void beginFrame(int, int) override {}
    void setViewport(const eng::Rect& v) override { viewports.push_back(v); }
    void clear(const eng::Rect& a, eng::Color c) override { clears.push_back({a, c}); }
    bool beginPostEffect(const eng::Rect&, const eng::PostPicture&) override { return false; }
    void endPostEffect(const eng::Material&, float) override {}
    void endFrame() override {}
};

} // namespace test
