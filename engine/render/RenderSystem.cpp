#include "engine/render/RenderSystem.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {

template <class T> void addOnce(std::vector<T*>& v, T* p)
{
    // Null and repeated pointers are dropped here, so the render loops use the entries without
    // checking and nothing is drawn twice.
    if (p && std::find(v.begin(), v.end(), p) == v.end())
        v.push_back(p);
}

// Stable and allocation-free, for the few cameras and overlays of a frame.
template <class T, class Less> void insertionSort(std::vector<T*>& v, Less less)
{
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j)
            std::swap(v[j], v[j - 1]);
}

// Erases instead of swapping with the last entry, because registration order breaks ties when
// pictures, cameras or overlays sort equal.
template <class T> void removeKeepingOrder(std::vector<T*>& v, T* p)
{
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end())
        v.erase(it);
}

} // namespace

PostPicture RenderSystem::artPicture(const CameraView& view, float ppu, glm::mat4& matrix)
{
    const Rect b = view.worldBounds();
    const float artW = b.w * ppu, artH = b.h * ppu;
    // Art shown at its own size or smaller (or no size given): the picture is the viewport's.
    if (!(ppu > 0 && artW < view.viewport.w && artH < view.viewport.h))
        return PostPicture{int(view.viewport.w), int(view.viewport.h),
                           Rect{0, 0, view.viewport.w, view.viewport.h}};
    // On the world's art pixel grid, a pixel wider than the view on every side it may reach (the
    // size stays the same while the camera moves, so the picture and its kept parts stay too).
    const float x0 = std::floor(b.x * ppu), y0 = std::floor(b.y * ppu);
    const int w = int(std::ceil(artW)) + 1, h = int(std::ceil(artH)) + 1;
    matrix = glm::ortho(x0 / ppu, (x0 + float(w)) / ppu, y0 / ppu, (y0 + float(h)) / ppu, -1.0f, 1.0f);
    return PostPicture{w, h, Rect{b.x * ppu - x0, b.y * ppu - y0, artW, artH}};
}

void RenderSystem::addToSignature(const CameraView& view, const Camera& cam, const Material* effect,
                                  RenderDevice* asked, float realTime)
{
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return uint64_t(u);
    };
    auto rect = [&](const Rect& r) {
        batch_.addToFrameSignature(bits(r.x) << 32 | bits(r.y));
        batch_.addToFrameSignature(bits(r.w) << 32 | bits(r.h));
    };
    rect(view.viewport);
    rect(view.fullViewport);
    batch_.addToFrameSignature(uint64_t(cam.clearFlags) << 32 | SpriteBatch::packColor(cam.clearColor));
    if (!effect)
        return;
    batch_.addToFrameSignature(effect->id());
    for (const Material::FloatParam& f : effect->floats())
        batch_.addToFrameSignature(bits(f.value));
    for (const Material::ColorParam& c : effect->colors())
        batch_.addToFrameSignature(SpriteBatch::packColor(c.value));
    if (asked && asked->changesWithTime(*effect))
        batch_.addToFrameSignature(bits(realTime));
}

RenderSystem::RenderSystem(SortingLayers layers) : layers_(std::move(layers))
{
    items_.reserve(256);
}

// A scene of many pictures: added without a scan, removed from the end first (a scene unloads last
// object first), so that loading and unloading stay linear in the pictures.
void RenderSystem::addDrawable(Drawable* d)
{
    if (!d || d->listed_)
        return;
    d->listed_ = true;
    drawables_.push_back(d);
}
void RenderSystem::removeDrawable(Drawable* d)
{
    if (!d || !d->listed_)
        return;
    d->listed_ = false;
    auto it = std::find(drawables_.rbegin(), drawables_.rend(), d);
    drawables_.erase(std::next(it).base());
}
void RenderSystem::addCamera(Camera* c)
{
    addOnce(cameras_, c);
}
void RenderSystem::removeCamera(Camera* c)
{
    removeKeepingOrder(cameras_, c);
}
void RenderSystem::addHook(RenderHook* h)
{
    addOnce(hooks_, h);
}
void RenderSystem::removeHook(RenderHook* h)
{
    removeKeepingOrder(hooks_, h);
}
void RenderSystem::addOverlay(OverlayHook* o)
{
    addOnce(overlays_, o);
}
void RenderSystem::removeOverlay(OverlayHook* o)
{
    removeKeepingOrder(overlays_, o);
}

Camera* RenderSystem::mainCamera() const
{
    Camera* first = nullptr;
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled())
            continue;
        if (c->object().compareTag("MainCamera"))
            return c;
        // The strict comparison keeps the earlier camera when depths are equal, which matches the
        // stable camera sort in render().
        if (!first || c->depth < first->depth)
            first = c;
    }
    return first;
}

// Queues static pictures up to the first one that is not static, then lets the device decide by
// the signature of the queued quads. On return `count` tells render() where to go on in the sorted
// items, so a picture is neither skipped nor queued twice.
KeptPicture RenderSystem::keepLeadingPictures(RenderDevice& device, int slot, const Camera& cam,
                                              const CameraView& view, size_t& count)
{
    // Queued without a backend: a batch that fills up on the way cannot be kept (its first part
    // would be lost), and is drawn again as usual instead.
    const int sent = batch_.drawCalls();
    batch_.setBackend(nullptr);
    bool any = false;
    for (count = 0; count < items_.size() && items_[count].drawable->staticPicture(); ++count) {
        // Comparing the queue length before and after shows whether the picture added quads; a run
        // that added none is not worth a kept picture.
        const int mark = batch_.queuedQuads();
        items_[count].drawable->draw(batch_, view);
        any = any || batch_.queuedQuads() != mark;
    }
    batch_.setBackend(&device);
    // A changed draw call count means the batch flushed while it had no backend, so those quads
    // are gone. The rest is thrown away too, and a count of 0 makes the caller draw from the first
    // picture again.
    if (batch_.drawCalls() != sent) {
        batch_.discard();
        count = 0;
        return KeptPicture::None;
    }
    const KeptPicture kept =
        any ? device.keepPicture(slot, view.viewport, cam.clearColor, batch_.queuedSignature())
            : KeptPicture::None;
    if (kept == KeptPicture::Shown) {
        batch_.discard();
        ++stats_.keptShown;
    } else if (kept == KeptPicture::Recording) {
        // The flush has to come before endKeptPicture(), since the queued quads must reach the
        // device while it is still recording.
        batch_.flush();
        device.endKeptPicture();
        ++stats_.keptRecorded;
    }
    // With None the run stays queued, to be sent after the camera's clear.
    return kept;
}

void RenderSystem::render(RenderDevice* device, int screenW, int screenH, float realTime)
{
    drawFrame(device, device, screenW, screenH, realTime);
    const uint64_t signature = batch_.frameSignature();
    lastRepeated_ = signature == lastSignature_;
    lastSignature_ = signature;
}

bool RenderSystem::frameUnchanged(RenderDevice& device, int screenW, int screenH, float realTime)
{
    if (!lastRepeated_)
        return false;
    drawFrame(nullptr, &device, screenW, screenH, realTime);
    const bool same = batch_.frameSignature() == lastSignature_;
    stats_ = RenderStats{};
    stats_.unchanged = same;
    return same;
}

void RenderSystem::drawFrame(RenderDevice* device, RenderDevice* asked, int screenW, int screenH,
                             float realTime)
{
    stats_ = RenderStats{};
    batch_.setBackend(device);
    batch_.resetStats();
    batch_.resetFrameSignature();
    batch_.addToFrameSignature(uint64_t(uint32_t(screenW)) << 32 | uint32_t(screenH));
    const Rect screen{0, 0, float(screenW), float(screenH)};
    if (device) {
        device->beginFrame(screenW, screenH);
        // A camera that clears the whole screen paints over this clear: a full-screen fill saved.
        bool clearedByCamera = false;
        for (const Camera* cam : cameras_)
            if (cam->isActiveAndEnabled() && cam->clearFlags == ClearFlags::Color && !cam->postEffect() &&
                cam->view(screenW, screenH).fullViewport == screen)
                clearedByCamera = true;
        device->setViewport(screen);
        if (!clearedByCamera)
            device->clear(screen, Color{0, 0, 0, 1});
    }

    // Sort once for all cameras: layer, order in layer, farther first, then registration order.
    items_.clear();
    for (size_t i = 0; i < drawables_.size(); ++i) {
        Item it{DrawOrder{}, int(i), drawables_[i]};
        if (it.drawable->drawOrder(layers_, it.order))
            items_.push_back(it);
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order.layer != b.order.layer)
            return a.order.layer < b.order.layer;
        if (a.order.order != b.order.order)
            return a.order.order < b.order.order;
        if (a.order.z != b.order.z)
            return a.order.z > b.order.z;
        return a.index < b.index;
    });
    stats_.pictures = int(items_.size());

    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    insertionSort(cameraOrder_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    int slot = 0;
    for (Camera* cam : cameraOrder_) {
        if (!cam->isActiveAndEnabled())
            continue;
        CameraView view = cam->view(screenW, screenH);
        if (view.viewport.w <= 0 || view.viewport.h <= 0)
            continue;
        ++stats_.cameras;
        const std::shared_ptr<const Material>& effect = cam->postEffect();
        addToSignature(view, *cam, effect.get(), asked, realTime);
        glm::mat4 matrix = view.viewProjection();
        bool post = false;
        if (effect && device) {
            const PostPicture picture = artPicture(view, cam->artPixelsPerUnit, matrix);
            post = device->beginPostEffect(view.viewport, picture);
            if (!post)
                matrix = view.viewProjection();
        }
        batch_.begin(matrix);
        size_t first = 0;
        if (device) {
            if (cam->clearFlags == ClearFlags::Color && view.fullViewport != view.viewport && !post) {
                device->setViewport(view.fullViewport);
                device->clear(view.fullViewport, Color{0, 0, 0, 1});
            }
            device->setViewport(view.viewport);
            // A kept picture holds the camera's clear, so it can only stand in for a camera that clears.
            KeptPicture kept = KeptPicture::None;
            if (keepStatic_ && cam->clearFlags == ClearFlags::Color && slot < RenderDevice::kKeptPictureSlots)
                kept = keepLeadingPictures(*device, slot++, *cam, view, first);
            if (kept == KeptPicture::None) {
                if (cam->clearFlags == ClearFlags::Color)
                    device->clear(view.viewport, cam->clearColor);
                device->setViewport(view.viewport);
            }
        }
        for (size_t i = first; i < items_.size(); ++i)
            items_[i].drawable->draw(batch_, view);
        for (RenderHook* h : hooks_)
            h->submit(batch_, *cam, view);
        if (showDebug_ && debugHook_)
            debugHook_->submit(batch_, *cam, view);
        batch_.end();
        if (post)
            device->endPostEffect(*effect, realTime);
    }

    if (!overlays_.empty()) {
        overlayOrder_.assign(overlays_.begin(), overlays_.end());
        insertionSort(overlayOrder_, [](const OverlayHook* a, const OverlayHook* b) {
            return a->overlayOrder() < b->overlayOrder();
        });
        if (device)
            device->setViewport(screen);
        batch_.begin(glm::ortho(0.0f, float(screenW), 0.0f, float(screenH), -1.0f, 1.0f));
        for (OverlayHook* o : overlayOrder_)
            o->drawOverlay(batch_, screenW, screenH);
        batch_.end();
    }
    if (device)
        device->endFrame();
    stats_.drawCalls = batch_.drawCalls();
    stats_.quads = batch_.quadCount();
}

} // namespace eng
