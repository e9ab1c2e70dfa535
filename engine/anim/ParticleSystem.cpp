#include "engine/anim/ParticleSystem.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// The shortest emission cycle, so a zero duration cannot stall a frame.
constexpr float kMinDuration = 0.01f;
} // namespace

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t)
{
    t.field("playOnEnable", &ParticleSystem::playOnEnable);
    t.field("looping", &ParticleSystem::looping);
    t.field("duration", &ParticleSystem::duration);
    t.property<bool>(
        "emission", [](const ParticleSystem& p) { return p.emission(); },
        [](ParticleSystem& p, bool on) { p.setEmission(on); });
    t.field("rate", &ParticleSystem::rate);
    t.field("burst", &ParticleSystem::burst);
    t.field("lifetime", &ParticleSystem::lifetime);
    t.field("speed", &ParticleSystem::speed);
    t.field("direction", &ParticleSystem::direction);
    t.field("spread", &ParticleSystem::spread);
    t.field("radius", &ParticleSystem::radius);
    t.field("gravity", &ParticleSystem::gravity);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("endColor", &ParticleSystem::endColor);
    t.field("startSize", &ParticleSystem::startSize);
    t.field("endSize", &ParticleSystem::endSize);
    t.field("sprite", &ParticleSystem::sprite);
    t.field("additive", &ParticleSystem::additive);
    t.field("maxParticles", &ParticleSystem::maxParticles);
    t.property<std::string>(
        "sortingLayer", [](const ParticleSystem& p) { return p.sortingLayer(); },
        [](ParticleSystem& p, const std::string& name) { p.setSortingLayer(name); });
    t.field("orderInLayer", &ParticleSystem::orderInLayer);
    t.field("stepRate", &ParticleSystem::stepRate);
    t.readOnly<bool>("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); });
    t.readOnly<int>("particleCount", [](const ParticleSystem& p) { return p.particleCount(); });
    t.method("Play", &ParticleSystem::Play);
    t.method("Stop", &ParticleSystem::Stop);
    t.method("Clear", &ParticleSystem::Clear);
    t.method("Emit", &ParticleSystem::Emit);
    t.method("SetEmission", &ParticleSystem::SetEmission);
}

void ParticleSystem::reservePool()
{
    // A negative limit counts as 0. The pool only grows here; after the limit is lowered, spawn()
    // enforces it.
    const size_t cap = size_t(std::max(0, maxParticles));
    if (pool_.capacity() < cap)
        pool_.reserve(cap);
}

void ParticleSystem::onCreate()
{
    reservePool();
}

void ParticleSystem::setSortingLayer(std::string name)
{
    sortingLayer_ = std::move(name);
    // Makes the next drawOrder() look the new name up.
    layerIndex_ = -1;
}

void ParticleSystem::onEnable()
{
    if (AnimationSystem* s = scene().system<AnimationSystem>())
        s->add(this);
    // registered_ keeps the render system from getting this drawable twice, and ties removal to an
    // earlier add.
    if (RenderSystem* rs = scene().system<RenderSystem>(); rs && !registered_) {
        rs->addDrawable(this);
        registered_ = true;
    }
    if (playOnEnable)
        play();
}

void ParticleSystem::onDisable()
{
    if (AnimationSystem* s = scene().system<AnimationSystem>())
        s->remove(this);
    if (RenderSystem* rs = scene().system<RenderSystem>(); rs && registered_)
        rs->removeDrawable(this);
    registered_ = false;
    clear();
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::play()
{
    // After stop(), or once a non-looping cycle has ended, this goes on to a fresh cycle even with
    // old particles still in flight.
    if (playing_ && emitting_)
        return;
    reservePool();
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    carry_ = 0;
    if (emission_)
        spawn(burst);
}

void ParticleSystem::stop()
{
    // simulate() ages and moves the pool whatever these flags say, so particles in flight carry
    // on.
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::clear()
{
    pool_.clear();
}

void ParticleSystem::emit(int count)
{
    reservePool();
    spawn(count);
}

void ParticleSystem::spawn(int count)
{
    const size_t cap = size_t(std::max(0, maxParticles));
    if (count <= 0 || pool_.size() >= cap)
        return;
    const Object& o = object();
    const Vec3 origin = o.position();
    const float base = angleZ(o.rotation()) + direction;
    Random& rnd = random();
    // The capacity test keeps push_back from reallocating the pool.
    for (int k = 0; k < count && pool_.size() < cap && pool_.size() < pool_.capacity(); ++k) {
        // With an unrotated object, direction 90 and spread 30, angles fall between 75 and 105
        // degrees.
        const float angle = glm::radians(base + rnd.range(-spread * 0.5f, spread * 0.5f));
        Vec2 start(origin);
        if (radius > 0) {
            // The square root spreads starts evenly over the disc: a random 0.25 gives half the
            // radius, which encloses a quarter of the area. Without it they would crowd the
            // centre.
            const float r = radius * std::sqrt(rnd.value());
            const float a = glm::radians(rnd.range(0.0f, 360.0f));
            start += Vec2(std::cos(a), std::sin(a)) * r;
        }
        Particle p;
        p.position = start;
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.lifetime = lifetime;
        p.z = origin.z;
        pool_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt)
{
    if (dt <= 0)
        return;
    if (stepRate > 0) {
        stepOwed_ += dt;
        if (stepOwed_ + 1e-4f < 1.0f / stepRate) // a frame time a hair short still counts
            return;
        dt = stepOwed_;
        stepOwed_ = 0;
    }
    for (size_t i = 0; i < pool_.size();) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool_.back();
            pool_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (playing_ && emitting_) {
        const float cycle = std::max(duration, kMinDuration);
        float remaining = dt;
        cycleTime_ = std::min(cycleTime_, cycle); // the duration may have shrunk since the cycle began
        while (remaining > 0) {
            const float step = std::min(remaining, cycle - cycleTime_);
            if (emission_) {
                carry_ += rate * step;
                const int n = int(carry_);
                carry_ -= float(n);
                spawn(n);
            }
            cycleTime_ += step;
            remaining -= step;
            if (cycleTime_ < cycle - 1e-6f)
                continue;
            if (!looping) {
                emitting_ = false;
                break;
            }
            cycleTime_ = 0;
            if (emission_)
                spawn(burst);
        }
    }
    if (playing_ && !emitting_ && pool_.empty())
        playing_ = false;
}

bool ParticleSystem::drawOrder(const SortingLayers& layers, DrawOrder& out)
{
    // Returning before the look-up means a wrong layer name is reported only once there is
    // something to draw.
    if (pool_.empty())
        return false;
    if (layerIndex_ < 0) {
        layerIndex_ = layers.find(sortingLayer_);
        if (layerIndex_ < 0) {
            Log::warning("ParticleSystem on " + object().path() + ": no sorting layer \"" + sortingLayer_ +
                         "\" in settings/render.json; drawing it in the default layer");
            // Caching the fallback also stops the warning from repeating each frame.
            layerIndex_ = layers.defaultIndex();
        }
    }
    out.layer = layerIndex_;
    out.order = orderInLayer;
    out.z = object().position().z;
    return true;
}

void ParticleSystem::draw(SpriteBatch& batch, const CameraView& view)
{
    const Rect shown = view.worldBounds();
    const bool pictured = sprite && sprite->texture;
    const Vec2 shape = pictured ? sprite->worldSize() : Vec2(1, 1);
    const float longer = std::max(shape.x, shape.y);
    // Scales the longer side to 1: a 2 by 1 sprite gives (1, 0.5), so size 4 draws 4 by 2. A shape
    // with no extent falls back to a square instead of dividing by zero.
    const Vec2 unit = longer > 0 ? shape / longer : Vec2(1, 1);
    const BlendMode blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    forEachParticle([&](const Vec3& at, float size, const Color& colour) {
        const Vec2 half = unit * (size * 0.5f);
        Rect r{at.x - half.x, at.y - half.y, half.x * 2, half.y * 2};
        if (r.right() < shown.x || r.x > shown.right() || r.top() < shown.y || r.y > shown.top())
            return;
        // Only the corner snaps to a pixel; width and height keep their exact size.
        const Vec2 corner = view.snapToPixel(r.min());
        r.x = corner.x;
        r.y = corner.y;
        if (pictured)
            batch.drawRect(*sprite->texture, r, sprite->uv(), colour, blend);
        else
            batch.fillRect(r, colour, blend);
    });
}

} // namespace eng
