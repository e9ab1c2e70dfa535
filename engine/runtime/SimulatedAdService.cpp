/*
 * Calls such as load, show and skip only change state and put notices in queue_; endOfFrame moves
 * the timers and then hands the notices out, so the listener is never called from inside a
 * caller's own call. A placement goes from loading to ready to shown and back to loading, tracked
 * by its loadLeft and ready, while showing_ holds the index of the one on screen. The overlay is
 * built when a show starts and taken down when it finishes or is skipped. installAdService makes
 * the service and registers it with the scene.
 */
#include "engine/runtime/SimulatedAdService.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <cmath>
#include <cstdio>

namespace eng {
namespace {

// A starting capacity, not a limit: a queue with more notices simply grows.
constexpr size_t kReservedNotices = 16;

UiRect* addRect(Object* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size)
{
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

// With raycastTarget off, the Skip label does not take the press meant for the button beneath it.
Text* addText(Object* o, const char* text, int size, Color color)
{
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

} // namespace

// The match is exact and case-sensitive; on false, out keeps its old value.
bool SimulatedAdService::parseMode(std::string_view word, Mode& out)
{
    if (word == "ready")
        out = Mode::Ready;
    else if (word == "never")
        out = Mode::Never;
    else if (word == "fail")
        out = Mode::Fail;
    else
        return false;
    return true;
}

SimulatedAdService::SimulatedAdService(Scene& scene, Mode mode, AdSettings settings)
    : scene_(scene), mode_(mode), settings_(std::move(settings))
{
    queue_.reserve(kReservedNotices);
    delivering_.reserve(kReservedNotices);
    placements_.reserve(settings_.placements.size() + 4);
    // The service is not initialised yet, so this only records the names; initialise starts their
    // waits.
    for (const std::string& name : settings_.placements)
        load(name);
}

SimulatedAdService::~SimulatedAdService() = default;

// Only the first successful call counts. An empty identifier leaves the service uninitialised, so
// a later call with a real one still works.
void SimulatedAdService::initialise(const std::string& gameId, bool testMode)
{
    if (initialised_)
        return;
    if (gameId.empty()) {
        queue_.push_back({NoticeKind::Error, "advert service: no game identifier; adverts stay off"});
        return;
    }
    initialised_ = true;
    testMode_ = testMode;
    Log::info("Adverts: simulated service for game \"" + gameId + "\"" + (testMode ? " (test mode)" : "") +
              (mode_ == Mode::Never  ? ", never ready"
               : mode_ == Mode::Fail ? ", every show fails"
                                     : ""));
    for (Placement& p : placements_)
        startLoading(p);
}

// The pointer holds only until placements_ grows, which load can cause.
SimulatedAdService::Placement* SimulatedAdService::find(std::string_view name)
{
    for (Placement& p : placements_)
        if (p.name == name)
            return &p;
    return nullptr;
}

const SimulatedAdService::Placement* SimulatedAdService::find(std::string_view name) const
{
    for (const Placement& p : placements_)
        if (p.name == name)
            return &p;
    return nullptr;
}

// An unknown name becomes a new placement. One already loading or ready is left alone, so repeated
// calls do not restart its wait.
void SimulatedAdService::load(std::string_view placement)
{
    Placement* p = find(placement);
    if (!p) {
        placements_.push_back({std::string(placement)});
        p = &placements_.back();
    }
    if (initialised_ && !p->ready && p->loadLeft < 0)
        startLoading(*p);
}

// In Never mode loadLeft stays at -1, so advance passes the placement by. A delay of 0 still
// counts as loading and becomes ready at the next advance.
void SimulatedAdService::startLoading(Placement& p)
{
    if (mode_ != Mode::Never)
        p.loadLeft = settings_.readyDelay;
}

// While one advert shows, every placement reports not ready.
bool SimulatedAdService::isReady(std::string_view placement) const
{
    const Placement* p = find(placement);
    return initialised_ && !isShowing() && p && p->ready;
}

void SimulatedAdService::show(std::string_view placement)
{
    Placement* p = find(placement);
    if (!initialised_ || isShowing() || !p || !p->ready) {
        queue_.push_back(
            {NoticeKind::Error, "advert service: placement \"" + std::string(placement) + "\" is not ready"});
        return;
    }
    // Used up before the mode is looked at, so a failed show also needs a new load.
    p->ready = false;
    if (mode_ == Mode::Fail) {
        // A failed show sends Finished without a Started before it.
        queue_.push_back({NoticeKind::Finished, p->name, AdResult::Failed});
        startLoading(*p);
        return;
    }
    // Kept as an index because a load during the advert may move the placements in memory.
    showing_ = int(p - placements_.data());
    left_ = settings_.advertSeconds;
    skipRequested_ = false;
    // Keeps this frame's time off the count: with 5 seconds and frames of 0.5, the advert still
    // has 5 after this frame and 4.5 after the next.
    freshShow_ = true;
    openOverlay();
    queue_.push_back({NoticeKind::Started, p->name});
}

// Only sets a flag, so the overlay is not taken down from inside its own button's click.
void SimulatedAdService::skip()
{
    if (isShowing())
        skipRequested_ = true;
}

void SimulatedAdService::endOfFrame()
{
    // Advancing first lets a notice caused by this frame's time go out in the same frame.
    advance(scene_.time().unscaledDeltaTime());
    deliver();
}

void SimulatedAdService::advance(float realSeconds)
{
    for (Placement& p : placements_) {
        if (p.loadLeft < 0)
            continue;
        p.loadLeft -= realSeconds;
        // With 0.02 left and frames of 0.016, the first leaves 0.004 and the second goes below 0.
        // The reset to -1 then keeps Ready from being sent again every frame.
        if (p.loadLeft <= 0) {
            p.loadLeft = -1;
            p.ready = true;
            queue_.push_back({NoticeKind::Ready, p.name});
        }
    }
    if (!isShowing())
        return;
    // Checked before the countdown, so a skip in the advert's last frame reports Skipped, not
    // Finished.
    if (skipRequested_) {
        finish(AdResult::Skipped);
        return;
    }
    // The advert runs from the frame after the one that asked for it.
    if (freshShow_)
        freshShow_ = false;
    else
        left_ -= realSeconds;
    if (left_ <= 0)
        finish(AdResult::Finished);
    else
        showSecondsLeft();
}

// Needs an advert on screen, since showing_ is used as an index; advance returns earlier when
// there is none.
void SimulatedAdService::finish(AdResult result)
{
    Placement& p = placements_[size_t(showing_)];
    showing_ = -1;
    skipRequested_ = false;
    closeOverlay();
    queue_.push_back({NoticeKind::Finished, p.name, result});
    startLoading(p);
}

void SimulatedAdService::deliver()
{
    if (queue_.empty())
        return;
    delivering_.clear();
    // Swapping lets callbacks add to queue_ without disturbing the loop, and both buffers keep
    // their capacity.
    delivering_.swap(queue_);
    // A listener may call the service back; what it causes waits for the next delivery.
    for (const Notice& n : delivering_) {
        // Checked for each notice because a callback may clear the listener; the remaining notices
        // are then dropped.
        if (!listener_)
            break;
        switch (n.kind) {
        case NoticeKind::Ready:
            listener_->onAdReady(n.text);
            break;
        case NoticeKind::Error:
            listener_->onAdError(n.text);
            break;
        case NoticeKind::Started:
            listener_->onAdStarted(n.text);
            break;
        case NoticeKind::Finished:
            listener_->onAdFinished(n.text, n.result);
            break;
        }
    }
    delivering_.clear();
}

void SimulatedAdService::openOverlay()
{
    closeOverlay();
    // Forces showSecondsLeft below to write the first number into the empty countdown text.
    shownSeconds_ = -1;
    Object* root = scene_.createObject(kOverlayName, nullptr, true);
    auto* canvas = root->addComponent<Canvas>();
    canvas->sortOrder = kOverlaySortOrder;
    canvas->matchWidthOrHeight = 0.5f;

    // The backdrop catches every press, so nothing under the advert can be touched.
    Object* back = scene_.createObject("Backdrop", root, true);
    back->addComponent<UiRect>()->stretchToParent();
    back->addComponent<Image>()->color = Color{0.05f, 0.05f, 0.08f, 1};

    const Color light{0.95f, 0.92f, 0.85f, 1};
    Object* title = scene_.createObject("Title", root, true);
    addRect(title, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 140}, {0, 80});
    addText(title, testMode_ ? "Test advert" : "Advert", 56, light);

    Object* note = scene_.createObject("Note", root, true);
    addRect(note, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 70}, {0, 40});
    addText(note, "simulated advertising service", 26, Color{0.7f, 0.7f, 0.75f, 1});

    Object* count = scene_.createObject("Countdown", root, true);
    addRect(count, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -40}, {0, 120});
    countdown_ = addText(count, "", 96, Color{1, 0.77f, 0.41f, 1});

    Object* skipObj = scene_.createObject("Skip", root, true);
    addRect(skipObj, {1, 0}, {1, 0}, {1, 0}, {-32, 32}, {220, 80});
    skipObj->addComponent<Image>()->color = Color{0.3f, 0.3f, 0.36f, 1};
    skipObj->addComponent<Button>()->onClick.addListener([this](const MethodArg&) { skip(); });
    Object* label = scene_.createObject("Label", skipObj, true);
    label->addComponent<UiRect>()->stretchToParent();
    addText(label, "Skip", 36, light);

    scene_.attach(root);
    scene_.dontDestroyOnLoad(root);
    overlay_ = root;
    showSecondsLeft();
}

// Does nothing harmful when no overlay is open, so openOverlay can call it first.
void SimulatedAdService::closeOverlay()
{
    if (Object* o = overlay_.get()) {
        o->setActive(false); // off screen now; the object goes at the end of the next frame
        scene_.destroy(o);
    }
    overlay_.reset();
    countdown_.reset();
}

void SimulatedAdService::showSecondsLeft()
{
    // Rounded up, so 4.2 shows 5 and 0.3 shows 1. The text is rewritten only when the whole number
    // changes.
    const int seconds = int(std::ceil(left_));
    Text* t = countdown_.get();
    if (!t || seconds == shownSeconds_)
        return;
    shownSeconds_ = seconds;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", seconds);
    t->text.assign(buf);
}

// Both checks come before the service is made, so a failure leaves the scene without one.
bool installAdService(Scene& scene, Engine* engine, std::string& error)
{
    AdSettings settings;
    if (!AdSettings::load(scene.assets(), settings, error))
        return false;
    SimulatedAdService::Mode mode = SimulatedAdService::Mode::Ready;
    if (engine && !SimulatedAdService::parseMode(engine->config().ads, mode)) {
        error = "--ads expects ready, never or fail, got \"" + engine->config().ads + "\"";
        return false;
    }
    auto* service = scene.addSystem(std::make_unique<SimulatedAdService>(scene, mode, std::move(settings)));
    scene.setService<AdService>(service);
    return true;
}

} // namespace eng
