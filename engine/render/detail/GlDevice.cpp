#include "engine/render/detail/GlDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <GLES2/gl2ext.h>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace eng {

namespace {

// The attribute locations 0, 1 and 2 must match the vertex layout that init() sets up for the
// sprite buffer.
constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 0.0, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTex, vUv) * vColor;
}
)";

// uSource: the corner and size of the picture's area that lands on the viewport, 0..1 of the picture.
constexpr const char* kPostVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
uniform vec4 uSource;
out vec2 vUv;
out vec2 vPictureUv;
void main()
{
    vPictureUv = aPos * 0.5 + 0.5;
    vUv = uSource.xy + vPictureUv * uSource.zw;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

constexpr const char* kCopyFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
void main()
{
    fragColor = texture(uImage, vUv);
}
)";

// Frames between sweeps of GL copies whose owners are gone.
constexpr uint64_t kSweepInterval = 120;
// A texture that was never shared-owned is dropped after this many frames unused.
constexpr uint64_t kUnownedLifetime = 300;

// Reduces a driver's log to one line for an error message. Leading blank lines are skipped:
// "\n\nbad type\nmore" gives "bad type".
std::string firstLine(const std::string& s)
{
    size_t start = s.find_first_not_of(" \r\n");
    if (start == std::string::npos)
        return "no message";
    size_t end = s.find_first_of("\r\n", start);
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Returns the shader's name, or 0 with the first line of the log in `error`. A failed shader is
// deleted here, so the caller has nothing to free.
GLuint compile(GLenum kind, const char* source, std::string& error)
{
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one byte is reserved, so a driver that reports a log length of 0 still gets a
        // valid buffer to write its terminator into.
        std::string log(size_t(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        error = firstLine(log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

// Returns 0 with a message in `error` if either shader fails to compile or the two do not link. On
// success the caller owns the program and must delete it.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error)
{
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs)
        return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL keeps an attached shader alive until its program is gone, so after this the program is
    // the one thing left to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(size_t(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
        error = firstLine(log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GlDevice::~GlDevice()
{
    for (auto& [id, e] : textures_)
        glDeleteTextures(1, &e.name);
    for (auto& [s, e] : programs_)
        if (e.program)
            glDeleteProgram(e.program);
    if (postFbo_)
        glDeleteFramebuffers(1, &postFbo_);
    if (postTexture_)
        glDeleteTextures(1, &postTexture_);
    for (KeptSlot& k : kept_) {
        if (k.fbo)
            glDeleteFramebuffers(1, &k.fbo);
        if (k.colour)
            glDeleteTextures(1, &k.colour);
    }
    GLuint buffers[] = {vbo_, ibo_, quadVbo_};
    glDeleteBuffers(3, buffers);
    GLuint arrays[] = {vao_, quadVao_};
    glDeleteVertexArrays(2, arrays);
    if (spriteProgram_)
        glDeleteProgram(spriteProgram_);
    if (copy_.program)
        glDeleteProgram(copy_.program);
}

bool GlDevice::init(std::string& error)
{
    std::string why;
    spriteProgram_ = linkProgram(kSpriteVertex, kSpriteFragment, why);
    if (spriteProgram_)
        copy_.program = linkProgram(kPostVertex, kCopyFragment, why);
    if (!spriteProgram_ || !copy_.program) {
        error = "the GL driver rejects the sprite shaders: " + why;
        return false;
    }
    spriteViewProj_ = glGetUniformLocation(spriteProgram_, "uViewProj");
    copy_.image = glGetUniformLocation(copy_.program, "uImage");
    copy_.source = glGetUniformLocation(copy_.program, "uSource");
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    windowBgra_ = extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
    glUseProgram(spriteProgram_);
    glUniform1i(glGetUniformLocation(spriteProgram_, "uTex"), 0);

    // Quads share one index buffer: 0 1 2, 2 3 0 for each.
    std::vector<uint16_t> indices(size_t(SpriteBatch::kMaxQuads) * 6);
    for (int q = 0; q < SpriteBatch::kMaxQuads; ++q) {
        uint16_t b = uint16_t(q * 4);
        uint16_t* i = &indices[size_t(q) * 6];
        i[0] = b;
        i[1] = uint16_t(b + 1);
        i[2] = uint16_t(b + 2);
        i[3] = uint16_t(b + 2);
        i[4] = uint16_t(b + 3);
        i[5] = b;
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(SpriteVertex) * 4 * SpriteBatch::kMaxQuads), nullptr,
                 GL_DYNAMIC_DRAW);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));

    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (glGetError() != GL_NO_ERROR) {
        error = "the GL driver failed to set up the sprite buffers";
        return false;
    }
    return true;
}

// Returns the GL copy of a texture, creating or refreshing it when the stored version differs from
// the texture's. It leaves lastUsed at the current frame, which releaseUnused() reads. An upload
// changes the texture bound to the active unit.
GLuint GlDevice::textureFor(const Texture& t)
{
    TextureEntry& e = textures_[t.id()];
    e.lastUsed = frame_;
    if (e.name && e.version == t.version())
        return e.name;
    if (!e.name) {
        glGenTextures(1, &e.name);
        e.owner = t.weak_from_this();
        // Remembers whether a shared_ptr owned the texture at first use. Without this, a texture
        // that never had such an owner would look like one whose owner is gone, and the next sweep
        // would drop it.
        e.owned = !e.owner.expired();
    }
    glBindTexture(GL_TEXTURE_2D, e.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const uint8_t blank[4] = {0, 0, 0, 0};
    // A texture without pixels is uploaded as one transparent pixel, so it can still be bound and
    // draws nothing visible when blended.
    bool empty = t.width() == 0 || t.height() == 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, empty ? 1 : t.width(), empty ? 1 : t.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, empty ? blank : t.pixels().data());
    e.version = t.version();
    return e.name;
}

// Uploads the whole batch once, then issues one indexed draw per run, in order. Blending is left
// on and no vertex array is bound at the end.
void GlDevice::drawRuns(const glm::mat4& viewProjection, std::span<const SpriteVertex> vertices,
                        std::span<const BatchRun> runs)
{
    if (vertices.empty() || runs.empty())
        return;
    glUseProgram(spriteProgram_);
    // A picture recorded for the window is drawn upside down by negating y in clip space;
    // copyKept() turns it upright again. Changing one without the other would show it inverted.
    if (recording_ >= 0 && kept_[recording_].forWindow) {
        const glm::mat4 flipped = glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1)) * viewProjection;
        glUniformMatrix4fv(spriteViewProj_, 1, GL_FALSE, glm::value_ptr(flipped));
    } else {
        glUniformMatrix4fv(spriteViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphan the buffer so the driver need not wait for the previous batch.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(SpriteVertex) * 4 * SpriteBatch::kMaxQuads), nullptr,
                 GL_DYNAMIC_DRAW);
    // The vertices must not exceed kMaxQuads quads, since the storage above and the index buffer
    // are sized for that many.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size_bytes()), vertices.data());
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    BlendMode current = BlendMode::Alpha;
    bool blendSet = false;
    for (const BatchRun& r : runs) {
        // Blend state is touched only when the mode changes. blendSet forces the first run to set
        // it, because the state left by earlier drawing is not known here.
        if (!blendSet || r.blend != current) {
            if (r.blend == BlendMode::Opaque)
                glDisable(GL_BLEND);
            else if (!blendSet || current == BlendMode::Opaque)
                glEnable(GL_BLEND);
            // Additive adds colour scaled by its alpha and keeps the target's alpha. Alpha mode
            // accumulates coverage instead: alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            if (r.blend == BlendMode::Additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else if (r.blend == BlendMode::Alpha)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            current = r.blend;
            blendSet = true;
        }
        glBindTexture(GL_TEXTURE_2D, textureFor(*r.texture));
        // The last argument is a byte offset into the index buffer: a run starting at quad 10
        // begins at 10 * 6 * 2 = 120.
        glDrawElements(GL_TRIANGLES, r.quadCount * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(uintptr_t(r.firstQuad) * 6 * sizeof(uint16_t)));
    }
    glEnable(GL_BLEND);
    glBindVertexArray(0);
}

// Advances the frame count that ages textures and drops a post effect left open. The scissor test
// stays on from here, so clears and draws are confined to the rectangle set last.
void GlDevice::beginFrame(int w, int h)
{
    ++frame_;
    frameW_ = w;
    frameH_ = h;
    inPost_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
    glEnable(GL_SCISSOR_TEST);
}

Rect GlDevice::toTarget(const Rect& r) const
{
    if (!inPost_)
        return r;
    if (r == postViewport_)
        return Rect{0, 0, float(postW_), float(postH_)};
    // Screen pixels of the viewport onto the picture's source area.
    const float sx = postSource_.w / postViewport_.w, sy = postSource_.h / postViewport_.h;
    const float x0 = std::round(postSource_.x + (r.x - postViewport_.x) * sx);
    const float y0 = std::round(postSource_.y + (r.y - postViewport_.y) * sy);
    const float x1 = std::round(postSource_.x + (r.right() - postViewport_.x) * sx);
    const float y1 = std::round(postSource_.y + (r.top() - postViewport_.y) * sy);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void GlDevice::setViewport(const Rect& viewport)
{
    Rect v = toTarget(viewport);
    glViewport(GLint(v.x), GLint(v.y), GLsizei(v.w), GLsizei(v.h));
    glScissor(GLint(v.x), GLint(v.y), GLsizei(v.w), GLsizei(v.h));
}

// glClear ignores the viewport but obeys the scissor, which is how the clear is limited to `area`.
// The scissor stays there afterwards, so call setViewport() before drawing elsewhere.
void GlDevice::clear(const Rect& area, Color color)
{
    Rect a = toTarget(area);
    glScissor(GLint(a.x), GLint(a.y), GLsizei(a.w), GLsizei(a.h));
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool GlDevice::beginPostEffect(const Rect& viewport, const PostPicture& picture)
{
    const int w = picture.w, h = picture.h;
    if (w <= 0 || h <= 0 || viewport.w <= 0 || viewport.h <= 0)
        return false;
    if (!postFbo_) {
        glGenFramebuffers(1, &postFbo_);
        glGenTextures(1, &postTexture_);
    }
    if (w != postW_ || h != postH_) {
        glBindTexture(GL_TEXTURE_2D, postTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, postFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, postTexture_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
            postW_ = postH_ = 0;
            return false;
        }
        postW_ = w;
        postH_ = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, postFbo_);
    inPost_ = true;
    postViewport_ = viewport;
    postSource_ = picture.source;
    return true;
}

const GlDevice::ProgramEntry& GlDevice::programFor(const Material& m)
{
    const Shader* shader = m.shader().get();
    if (!shader)
        return copy_;
    auto it = programs_.find(shader);
    if (it != programs_.end() && it->second.owner.lock().get() == shader)
        return it->second.program ? it->second : copy_;
    if (it != programs_.end() && it->second.program) // an old shader at a reused address
        glDeleteProgram(it->second.program);
    std::string why;
    ProgramEntry e;
    e.program = linkProgram(kPostVertex, shader->source.c_str(), why);
    e.owner = m.shader().shared();
    if (e.program) {
        e.image = glGetUniformLocation(e.program, "uImage");
        e.resolution = glGetUniformLocation(e.program, "uResolution");
        e.time = glGetUniformLocation(e.program, "uTime");
        e.source = glGetUniformLocation(e.program, "uSource");
    } else {
        Log::error("post effect " + shader->name + " does not compile: " + why +
                   "; drawing the picture unchanged");
    }
    ProgramEntry& kept = programs_[shader];
    kept = e;
    return kept.program ? kept : copy_;
}

bool GlDevice::changesWithTime(const Material& material)
{
    return programFor(material).time >= 0;
}

void GlDevice::endPostEffect(const Material& material, float realTime)
{
    if (!inPost_)
        return;
    inPost_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
    setViewport(postViewport_);
    const ProgramEntry& p = programFor(material);
    glUseProgram(p.program);
    glUniform1i(p.image, 0);
    if (p.resolution >= 0)
        glUniform2f(p.resolution, postViewport_.w, postViewport_.h);
    if (p.time >= 0)
        glUniform1f(p.time, realTime);
    glUniform4f(p.source, postSource_.x / float(postW_), postSource_.y / float(postH_),
                postSource_.w / float(postW_), postSource_.h / float(postH_));
    if (&p != &copy_) {
        // A material's own values: few, and set by name (GL ignores names the shader lacks).
        for (const Material::FloatParam& f : material.floats())
            glUniform1f(glGetUniformLocation(p.program, f.name.c_str()), f.value);
        for (const Material::ColorParam& c : material.colors())
            glUniform4f(glGetUniformLocation(p.program, c.name.c_str()), c.value.r, c.value.g, c.value.b,
                        c.value.a);
    }
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, postTexture_);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glEnable(GL_BLEND);
}

KeptPicture GlDevice::keepPicture(int slot, const Rect& viewport, Color clear, uint64_t signature)
{
    const Rect size = toTarget(viewport);
    const int w = int(size.w), h = int(size.h);
    if (slot < 0 || slot >= kKeptPictureSlots || recording_ >= 0 || w <= 0 || h <= 0)
        return KeptPicture::None;
    KeptSlot& k = kept_[slot];
    // A picture is kept in the form of the target it is copied to, so that the copy is a plain copy
    // of memory and the picture is drawn as the target itself would draw it (a software GPU blends
    // some byte orders on a faster, slightly different path). For the window that is blue-green-red
    // order (the desktop's, where the driver offers it), upside down (the window's rows run the
    // other way in memory on such drivers); off-screen targets are ours, in red-green-blue order.
    const bool forWindow = frameTarget_ == 0 && !inPost_;
    if (k.valid && k.w == w && k.h == h && k.forWindow == forWindow && k.signature == signature &&
        k.clear == clear) {
        copyKept(k, viewport);
        return KeptPicture::Shown;
    }
    k.valid = false;
    if (!k.fbo) {
        glGenFramebuffers(1, &k.fbo);
        glGenTextures(1, &k.colour);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, k.fbo);
    if (k.w != w || k.h != h || k.forWindow != forWindow) {
        const bool bgra = forWindow && windowBgra_;
        glBindTexture(GL_TEXTURE_2D, k.colour);
        glTexImage2D(GL_TEXTURE_2D, 0, bgra ? GL_BGRA_EXT : GL_RGBA8, w, h, 0, bgra ? GL_BGRA_EXT : GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, k.colour, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            if (bgra)
                windowBgra_ = false; // offered but not drawable into: the usual order from now on
            k.w = k.h = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, currentTarget());
            setViewport(viewport);
            return KeptPicture::None;
        }
        k.w = w;
        k.h = h;
        k.forWindow = forWindow;
    }
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    k.signature = signature;
    k.clear = clear;
    recording_ = slot;
    recordViewport_ = viewport;
    return KeptPicture::Recording;
}

// Finishes the recording and shows it at the viewport given to keepPicture(). Without an open
// recording it does nothing.
void GlDevice::endKeptPicture()
{
    if (recording_ < 0)
        return;
    KeptSlot& k = kept_[recording_];
    recording_ = -1;
    k.valid = true;
    copyKept(k, recordViewport_);
}

void GlDevice::copyKept(const KeptSlot& k, const Rect& viewport)
{
    const Rect v = toTarget(viewport);
    const GLint x = GLint(v.x), y = GLint(v.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, k.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, currentTarget());
    // The scissor would clip the copy (it covers the viewport anyway).
    glDisable(GL_SCISSOR_TEST);
    // Swapping the two y values of the destination mirrors the rows: with y = 20 and a height of
    // 100, the bottom of the source lands at 120 and its top at 20.
    if (k.forWindow) // drawn upside down: turned back on the way
        glBlitFramebuffer(0, 0, k.w, k.h, x, y + k.h, x + k.w, y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    else
        glBlitFramebuffer(0, 0, k.w, k.h, x, y, x + k.w, y + k.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    // Sets both the read and draw bindings back to the target, so later drawing does not depend on
    // the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, currentTarget());
    setViewport(viewport);
}

void GlDevice::endFrame()
{
    if (recording_ >= 0) { // a recording nobody ended is not a picture to show
        kept_[recording_].valid = false;
        recording_ = -1;
    }
    if (frame_ % kSweepInterval == 0)
        releaseUnused();
}

// Frees GL copies whose owners are gone. Textures without a shared owner go by age: one last used
// in frame 100 survives the sweep at 360 (260 frames) and goes at 480 (380 frames). One still in
// use after that is simply uploaded again.
void GlDevice::releaseUnused()
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        const TextureEntry& e = it->second;
        bool gone = e.owned ? e.owner.expired() : frame_ - e.lastUsed > kUnownedLifetime;
        if (gone) {
            glDeleteTextures(1, &e.name);
            // erase() returns the next entry, so the loop must not advance again; it also ends the
            // life of `e`.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = programs_.begin(); it != programs_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.program)
                glDeleteProgram(it->second.program);
            it = programs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills `out` with the lower-left w × h pixels of the frame target as RGBA rows, top row first. It
// leaves the frame target bound.
void GlDevice::readPixels(int w, int h, std::vector<uint8_t>& out)
{
    out.assign(size_t(w) * size_t(h) * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // GL reads bottom row first; images are stored from the top.
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while the middle
    // row stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = &out[size_t(y) * row];
        uint8_t* b = &out[size_t(h - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

} // namespace eng
