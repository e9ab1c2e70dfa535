#include "engine/render/Camera.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

namespace eng {

namespace {
CameraRect toRecord(const Rect& r)
{
    return CameraRect{r.x, r.y, r.w, r.h};
}
Rect fromRecord(const CameraRect& r)
{
    return Rect{r.x, r.y, r.w, r.h};
}
} // namespace

void Camera::describe(TypeBuilder<Camera>& t)
{
    t.field("orthographicSize", &Camera::orthographicSize);
    t.property<CameraRect>(
        "rect", [](const Camera& c) { return toRecord(c.rect()); },
        [](Camera& c, const CameraRect& r) { c.setRect(fromRecord(r)); });
    t.property<CameraRect>(
        "pixelRect", [](const Camera& c) { return toRecord(c.pixelRect()); },
        [](Camera& c, const CameraRect& r) { c.setPixelRect(fromRecord(r)); });
    // After both rectangles, so a copy keeps the original's choice between them.
    t.field("usePixelRect", &Camera::usePixels_);
    t.field("depth", &Camera::depth);
    t.field("clearColor", &Camera::clearColor);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("pixelPerfect", &Camera::pixelPerfect);
    t.field("artPixelsPerUnit", &Camera::artPixelsPerUnit);
    t.readOnly<float>("aspect", [](const Camera& c) { return c.aspect(); });
}

void Camera::screenSize(int& w, int& h) const
{
    w = 1280;
    h = 720;
    if (Platform* p = object().scene().service<Platform>()) {
        w = p->screenWidth();
        h = p->screenHeight();
    }
}

Rect Camera::rect() const
{
    if (!usePixels_)
        return fractions_;
    int w, h;
    screenSize(w, h);
    // Neither clamped nor rounded: 320 pixels across a 1280 pixel screen give 0.25, and a
    // rectangle past the edge gives more than 1.
    return Rect{pixels_.x / float(w), pixels_.y / float(h), pixels_.w / float(w), pixels_.h / float(h)};
}

void Camera::setRect(const Rect& fractions)
{
    fractions_ = fractions;
    usePixels_ = false;
}

Rect Camera::pixelRect() const
{
    if (usePixels_)
        return pixels_;
    int w, h;
    screenSize(w, h);
    return viewportFromFractions(fractions_, w, h);
}

void Camera::setPixelRect(const Rect& pixels)
{
    pixels_ = pixels;
    usePixels_ = true;
}

CameraView Camera::view(int screenW, int screenH) const
{
    // Fractions grow with the screen passed in, while a pixel rectangle keeps its size until the
    // screen edge clips it.
    Rect vp = usePixels_ ? viewportFromPixels(pixels_, screenW, screenH)
                         : viewportFromFractions(fractions_, screenW, screenH);
    return CameraView::make(vp, Vec2(object().position()), orthographicSize, pixelPerfect, kPixelsPerUnit);
}

CameraView Camera::view() const
{
    int w, h;
    screenSize(w, h);
    return view(w, h);
}

void Camera::onEnable()
{
    // The flag is set only once a render system has taken the camera, so a repeated call cannot
    // add it twice.
    if (RenderSystem* rs = scene().system<RenderSystem>(); rs && !registered_) {
        rs->addCamera(this);
        registered_ = true;
    }
}

void Camera::onDisable()
{
    if (RenderSystem* rs = scene().system<RenderSystem>(); rs && registered_)
        rs->removeCamera(this);
    registered_ = false;
}

void Camera::onDestroy()
{
    // Does nothing more if the camera was already disabled, since the flag is then false.
    onDisable();
}

} // namespace eng
