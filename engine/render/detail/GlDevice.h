#pragma once
// The OpenGL ES 3.0 drawing backend: batches, viewports, clears, post effects, and the GL copies of
// textures and shader programs (made on first use, freed when their owner is gone). Every call needs
// the GL context that was current when the device was made. Internal to the render module.
#include "engine/render/RenderDevice.h"

#include <GLES3/gl3.h>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Texture;
struct Shader;

class GlDevice : public RenderDevice {
public:
    GlDevice() = default;
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Makes the programs and buffers; false with one line (a driver without ES 3.0 shaders).
    bool init(std::string& error);

    // The framebuffer frames are drawn into (0: the window's).
    void setFrameTarget(GLuint framebuffer) { frameTarget_ = framebuffer; }

    void drawRuns(const glm::mat4& viewProjection, std::span<const SpriteVertex> vertices,
                  std::span<const BatchRun> runs) override;
    void beginFrame(int w, int h) override;
    void setViewport(const Rect& viewport) override;
    void clear(const Rect& area, Color color) override;
    bool beginPostEffect(const Rect& viewport, const PostPicture& picture) override;
    void endPostEffect(const Material& material, float realTime) override;
    bool changesWithTime(const Material& material) override;
    KeptPicture keepPicture(int slot, const Rect& viewport, Color clear, uint64_t signature) override;
    void endKeptPicture() override;
    void endFrame() override;

    // Reads the frame target's pixels, rows from the top down, RGBA.
    void readPixels(int w, int h, std::vector<uint8_t>& out);

private:
    struct TextureEntry {
        GLuint name = 0;
        uint64_t version = 0;
        std::weak_ptr<const Texture> owner;
        bool owned = false; // the texture was held by a shared_ptr when first seen
        uint64_t lastUsed = 0;
    };
    // A post effect's program with its uniforms' locations, looked up once.
    struct ProgramEntry {
        GLuint program = 0; // 0: failed to compile (a plain copy is drawn)
        std::weak_ptr<const Shader> owner;
        GLint image = -1, resolution = -1, time = -1, source = -1;
    };

    GLuint textureFor(const Texture& t);
    // The program to draw a post effect with (the plain copy when its shader does not compile).
    const ProgramEntry& programFor(const Material& m);
    void releaseUnused();
    Rect toTarget(const Rect& r) const;
    // The framebuffer batches go to now: the post effect's picture or the frame target.
    GLuint currentTarget() const { return inPost_ ? postFbo_ : frameTarget_; }

    // A picture kept between frames (see RenderDevice::keepPicture).
    struct KeptSlot {
        GLuint fbo = 0, colour = 0; // colour: a texture
        int w = 0, h = 0;
        bool valid = false;
        uint64_t signature = 0;
        Color clear;
        bool forWindow = false; // in the window's byte order and upside down
    };
    void copyKept(const KeptSlot& k, const Rect& viewport);

    GLuint spriteProgram_ = 0;
    GLint spriteViewProj_ = -1;
    ProgramEntry copy_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint frameTarget_ = 0;
    int frameW_ = 0, frameH_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<uint64_t, TextureEntry> textures_;
    std::unordered_map<const Shader*, ProgramEntry> programs_;

    // The off-screen picture of a camera with a post effect.
    GLuint postFbo_ = 0, postTexture_ = 0;
    int postW_ = 0, postH_ = 0;
    bool inPost_ = false;
    Rect postViewport_;
    Rect postSource_; // the part of the picture that lands on the viewport

    KeptSlot kept_[kKeptPictureSlots];
    int recording_ = -1; // the slot being drawn into, or -1
    Rect recordViewport_;
    bool windowBgra_ = false; // the window's kept pictures in blue-green-red-alpha order
};

// Compiles and links a vertex and a fragment shader; 0 with the driver's first message line in `error`.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

} // namespace eng
