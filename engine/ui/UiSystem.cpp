/*
 * Lays out the scene's canvases, draws their graphics and routes pointers to their controls. A
 * layout walks each active canvas from parent to child and records one node per object; that list
 * serves as draw order, as hit-test order when read backwards, and as the lookup for screen
 * rectangles. Pressed controls are kept as holds, one per pointer or scripted press, until they
 * are released or cancelled. The nodes contain raw pointers, so the entry points lay out again
 * before they rely on them, and unloading the scene clears them.
 */
#include "engine/ui/UiSystem.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr size_t kReservedNodes = 256;
constexpr size_t kReservedHolds = 16;

// Sorts the corners, since a negative scale can swap them.
Rect spanning(Vec2 a, Vec2 b)
{
    Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene)
{
    // Capacity reserved up front keeps layouts up to this size free of allocations.
    nodes_.reserve(kReservedNodes);
    holds_.reserve(kReservedHolds);
    registerOverlay();
}

// Called again from several places, because the render system may not exist yet when this system
// is constructed. Once it is found, `render_` keeps the overlay from being added twice.
void UiSystem::registerOverlay()
{
    if (render_)
        return;
    render_ = scene_.system<RenderSystem>();
    if (render_)
        render_->addOverlay(this);
}

void UiSystem::addCanvas(Canvas* canvas)
{
    registerOverlay();
    for (const Ref<Canvas>& c : canvases_)
        if (c.get() == canvas)
            return;
    canvases_.push_back(canvas);
}

void UiSystem::removeCanvas(Canvas* canvas)
{
    // Also drops references whose canvas no longer exists.
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

Vec2 UiSystem::screenSize() const
{
    if (const Platform* p = scene_.service<Platform>())
        return Vec2(float(p->screenWidth()), float(p->screenHeight()));
    // Without a platform, as in headless runs, a fixed size keeps layouts working.
    return Vec2(1280, 720);
}

void UiSystem::layout()
{
    layout(screenSize());
}

void UiSystem::layout(Vec2 screen)
{
    nodes_.clear();
    order_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        // A canvas inside another canvas is laid out as part of it.
        Object* parent = c->object().parent();
        // The search starts at the parent, because starting at the object itself would find this
        // very canvas.
        if (parent && parent->getComponentInParent<Canvas>())
            continue;
        order_.push_back(c);
    }
    // Insertion sort: stable and allocation-free for the few canvases of a scene.
    for (size_t i = 1; i < order_.size(); ++i)
        for (size_t k = i; k > 0 && order_[k]->sortOrder < order_[k - 1]->sortOrder; --k)
            std::swap(order_[k], order_[k - 1]);

    for (Canvas* c : order_) {
        if (c->renderMode == CanvasRenderMode::WorldSpace)
            layoutWorldCanvas(*c, screen);
        else
            layoutScreenCanvas(*c, screen);
    }
}

void UiSystem::layoutScreenCanvas(Canvas& c, Vec2 screen)
{
    Rect area{0, 0, screen.x, screen.y};
    if (const Camera* cam = c.camera.get(); cam && cam->isActiveAndEnabled()) {
        // A canvas tied to an active camera fills that camera's picture, not the whole screen; an
        // empty viewport falls back to the full screen.
        const Rect picture = cam->view(int(screen.x), int(screen.y)).viewport;
        if (picture.w > 0 && picture.h > 0)
            area = picture;
    }
    float scale = c.scaleFor(Vec2(area.w, area.h));
    c.storeLayout(scale, area);
    // Children are laid out in canvas units: an area 1920 px wide at scale 1.5 gives a root 1280
    // wide.
    Rect root{0, 0, area.w / scale, area.h / scale};
    Map map{Vec2(area.x, area.y), Vec2(scale, scale)};
    Object& o = c.object();
    if (UiRect* ur = o.getComponent<UiRect>()) // the screen decides: its own values are not used
        ur->storeLayout(root, area, Vec2(o.localPosition()));
    addNode(&o, area, scale);
    // The root's centre acts as the parent pivot, so the children's local positions count from the
    // middle of the screen area.
    for (int i = 0; i < o.childCount(); ++i)
        visit(o.child(i), root, map, root.center());
}

void UiSystem::layoutWorldCanvas(Canvas& c, Vec2 screen)
{
    registerOverlay();
    Camera* camera = render_ ? render_->mainCamera() : nullptr;
    if (!camera)
        return;
    Object& o = c.object();
    UiRect* ur = o.getComponent<UiRect>();
    // There is no parent rectangle here, so the anchors contribute nothing and the size is
    // sizeDelta, at least 0.
    Vec2 size = ur ? ur->sizeIn(Vec2(0, 0)) : Vec2(100, 100);
    Vec2 pivot = ur ? ur->pivot : Vec2(0.5f, 0.5f);
    // Canvas units around the pivot, which sits at the object's position.
    Rect root{-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    CameraView view = camera->view(int(screen.x), int(screen.y));
    Vec2 at(o.position()), unit(o.lossyScale());
    // An orthographic camera without rotation maps each axis linearly: two points give the map.
    Vec2 origin = view.worldToScreen(at);
    Map map{origin, view.worldToScreen(at + unit) - origin};
    Rect pixels = spanning(map.apply(root.min()), map.apply(root.max()));
    // The scale can be negative, while graphics need a size factor, so its absolute value is
    // passed on.
    float pixelScale = std::abs(map.scale.y);
    c.storeLayout(pixelScale, pixels);
    if (ur)
        ur->storeLayout(root, pixels, Vec2(o.localPosition()));
    addNode(&o, pixels, pixelScale);
    // The root is built around its pivot, which is therefore at (0, 0) for the children.
    for (int i = 0; i < o.childCount(); ++i)
        visit(o.child(i), root, map, Vec2(0, 0));
}

void UiSystem::visit(Object* o, const Rect& parentRect, const Map& parentMap, Vec2 parentPivot)
{
    // An inactive object ends the walk for its whole subtree: without nodes it is neither drawn
    // nor hit.
    if (!o->activeInHierarchy())
        return;
    UiRect* ur = o->getComponent<UiRect>();
    // An object without a UiRect passes its parent's rectangle on, so plain grouping objects do
    // not disturb the layout.
    Rect local = parentRect;
    Vec2 pivot(0.5f, 0.5f);
    if (ur) {
        // Must run before rectIn, which reads the anchoredPosition changed here, and before
        // storeLayout overwrites the position.
        ur->absorbMovedPosition();
        local = ur->rectIn(parentRect);
        pivot = ur->pivot;
    }
    // The object's scale scales its rectangle and everything under it about its pivot.
    Vec2 p = local.min() + Vec2(local.w, local.h) * pivot;
    Vec2 s(o->localScale());
    // The offset is chosen so that the pivot stays where the parent's map puts it. With parent
    // offset 0 and scale 2, p = 50 and s = 0.5, the offset is 50 * 0.5 * 2 = 50 and the scale 1,
    // so p lands on 100, the same as 50 * 2.
    Map map{parentMap.offset + p * (Vec2(1, 1) - s) * parentMap.scale, s * parentMap.scale};
    Rect screen = spanning(map.apply(local.min()), map.apply(local.max()));
    if (ur)
        ur->storeLayout(local, screen, p - parentPivot);
    addNode(o, screen, std::abs(map.scale.y));
    for (int i = 0; i < o->childCount(); ++i)
        visit(o->child(i), local, map, p);
}

void UiSystem::addNode(Object* o, const Rect& screen, float pixelScale)
{
    Graphic* g = o->getComponent<Graphic>();
    Selectable* s = o->getComponent<Selectable>();
    if (g)
        g->storeLayout(screen, pixelScale);
    if (s)
        s->applyLook();
    // Added before the children are visited, so children draw over their parents. Objects with
    // neither a graphic nor a control get a node too, which lets screenRectOf find them.
    nodes_.push_back(Node{o, g, s, screen});
}

// False for an object the last layout did not reach, such as an inactive one or one outside any
// canvas.
bool UiSystem::screenRectOf(const Object* object, Rect& out) const
{
    for (const Node& n : nodes_)
        if (n.object == object) {
            out = n.screen;
            return true;
        }
    return false;
}

Selectable* UiSystem::controlAt(Vec2 screen)
{
    layout();
    return hitControl(screen);
}

Selectable* UiSystem::hitControl(Vec2 screen) const
{
    // Backwards, because the node drawn last is on top.
    for (size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        bool target = (n.graphic && n.graphic->enabled() && n.graphic->raycastTarget) ||
                      (n.selectable && n.selectable->enabled());
        if (!target || !n.screen.contains(screen))
            continue;
        // The hit may be on a child, such as a label inside a button, so the nearest enabled
        // control upwards takes it. If that control refuses pointers the result is null, and
        // nothing behind it is tried.
        for (Object* o = n.object; o; o = o->parent()) {
            if (Selectable* s = o->getComponent<Selectable>(); s && s->enabled())
                return s->acceptsPointer() ? s : nullptr;
            // Tested after the control lookup, so a control on the canvas object itself still
            // counts, but one outside the canvas does not.
            if (o->getComponent<Canvas>())
                break;
        }
        // A raycast target without a control blocks whatever lies beneath it.
        return nullptr;
    }
    return nullptr;
}

bool UiSystem::isOver(const Selectable* s, Vec2 screen) const
{
    Rect r;
    return screenRectOf(&s->object(), r) && r.contains(screen);
}

int UiSystem::findHold(int pointer) const
{
    for (size_t i = 0; i < holds_.size(); ++i)
        if (holds_[i].pointer == pointer)
            return int(i);
    return -1;
}

void UiSystem::releaseLostHolds()
{
    // One at a time: a release handler may change the holds.
    for (;;) {
        auto it = std::find_if(holds_.begin(), holds_.end(), [](const Hold& h) {
            Selectable* s = h.control.get();
            return !s || !s->acceptsPointer();
        });
        if (it == holds_.end())
            return;
        Selectable* s = it->control.get();
        // The hold is removed before the handler runs: the handler may change `holds_`, which
        // would invalidate `it`, and the control must no longer count as held.
        holds_.erase(it);
        if (s)
            s->pointerCancel();
    }
}

void UiSystem::handlePointer(const PointerEvent& e)
{
    if (e.id > kMousePointerId)
        touchSeen_ = true;
    // Comes before findHold, because it erases entries and would shift the index `h`. The layout
    // follows it so that hit tests see what its handlers changed.
    releaseLostHolds();
    layout();
    int h = findHold(e.id);
    Selectable* held = h >= 0 ? holds_[size_t(h)].control.get() : nullptr;
    switch (e.phase) {
    case PointerEvent::Phase::Down: {
        if (h >= 0) { // a lift we never heard of
            holds_.erase(holds_.begin() + h);
            if (held) {
                held->pointerCancel();
                layout(); // its handlers may have changed the UI
            }
        }
        if (Selectable* s = hitControl(e.position)) {
            // Recorded before pointerDown, so the hold already exists while the control's handlers
            // run.
            holds_.push_back(Hold{e.id, s, false});
            s->pointerDown(e.position);
        }
        break;
    }
    case PointerEvent::Phase::Move:
        if (!held)
            break;
        // A control that does not release on sliding off keeps receiving drags outside its
        // rectangle, until the pointer goes up or is cancelled.
        if (held->releasesOnSlideOff() && !isOver(held, e.position)) {
            holds_.erase(holds_.begin() + h);
            held->pointerCancel();
        } else {
            held->pointerDrag(e.position);
        }
        break;
    case PointerEvent::Phase::Up:
    case PointerEvent::Phase::Cancel:
        if (h < 0)
            break;
        // Erased before the control is told, so its handlers find the pointer already free. This
        // also clears a hold whose control no longer exists.
        holds_.erase(holds_.begin() + h);
        if (!held)
            break;
        if (e.phase == PointerEvent::Phase::Up)
            held->pointerUp(e.position, isOver(held, e.position));
        else
            held->pointerCancel();
        break;
    }
}

void UiSystem::onPointerEvents(std::span<const PointerEvent> events)
{
    for (const PointerEvent& e : events)
        handlePointer(e);
}

bool UiSystem::pressPath(const std::string& path, std::string& error)
{
    // Dropping dead holds first keeps a stale scripted press from being reported as "already
    // pressed".
    releaseLostHolds();
    Object* o = scene_.findPath(path);
    if (!o) {
        error = "no object at \"" + path + "\"";
        return false;
    }
    Selectable* s = o->getComponent<Selectable>();
    if (!s) {
        error = path + " has no button, toggle or slider";
        return false;
    }
    if (!s->acceptsPointer()) {
        error = path + (s->isActiveAndEnabled() ? " is not interactable" : " is not active");
        return false;
    }
    // Only scripted holds count here; a mouse or touch holding the same control does not block the
    // press.
    for (const Hold& h : holds_)
        if (h.scripted && h.control.get() == s) {
            error = path + " is already pressed";
            return false;
        }
    layout();
    Rect r;
    // A control that no canvas lays out has no rectangle, so the press is sent at (0, 0).
    Vec2 at = screenRectOf(o, r) ? r.center() : Vec2(0, 0);
    // The id counts down with each press, so several controls can be held by script at once.
    holds_.push_back(Hold{nextScriptPointer_--, s, true});
    s->pointerDown(at);
    return true;
}

bool UiSystem::unpressPath(const std::string& path, std::string& error)
{
    releaseLostHolds();
    Object* o = scene_.findPath(path);
    Selectable* s = o ? o->getComponent<Selectable>() : nullptr;
    // An unknown path leaves `s` null, which matches no hold and ends in the same "is not pressed"
    // error.
    auto it = std::find_if(holds_.begin(), holds_.end(),
                           [s](const Hold& h) { return s && h.scripted && h.control.get() == s; });
    if (it == holds_.end()) {
        error = path + " is not pressed";
        return false;
    }
    holds_.erase(it);
    layout();
    Rect r;
    Vec2 at = screenRectOf(o, r) ? r.center() : Vec2(0, 0);
    // Passing true treats the release as over the control, wherever the real pointer is.
    s->pointerUp(at, true);
    return true;
}

bool UiSystem::pressControl(const std::string& path, bool down, std::string& error)
{
    return down ? pressPath(path, error) : unpressPath(path, error);
}

const Font* UiSystem::defaultFont()
{
    if (!triedDefaultFont_) {
        // Set before loading, so a missing font is looked for and warned about once, not on each
        // call.
        triedDefaultFont_ = true;
        std::string error;
        Asset<Font> f = scene_.assets().load<Font>(kDefaultFontPath, error);
        if (f)
            defaultFont_ = f.shared();
        else
            Log::warning("UI: no default font: " + error);
    }
    return defaultFont_.get();
}

void UiSystem::drawOverlay(SpriteBatch& batch, int screenW, int screenH)
{
    // Uses the size of the surface being drawn, which may differ from screenSize(), and picks up
    // changes made since the last layout.
    layout(Vec2(float(screenW), float(screenH)));
    for (const Node& n : nodes_)
        if (n.graphic && n.graphic->enabled())
            n.graphic->draw(batch);
}

// Leaves rectangles and holds up to date for code that reads them between frames.
void UiSystem::endOfFrame()
{
    releaseLostHolds();
    layout();
}

void UiSystem::beforeSceneUnload()
{
    // The scene's objects go away with their handlers; held controls are simply forgotten.
    holds_.clear();
    nodes_.clear();
}

} // namespace eng
