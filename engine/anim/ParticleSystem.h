#pragma once
// A CPU particle emitter: particles leave the object's position in a cone around its facing, fall with
// gravity, and blend from a start to an end colour and size over their lifetime. Simulated in
// FramePhase::Animate in game time (still at time scale 0) by the AnimationSystem; positions are in world
// units. The pool holds at most `maxParticles`, allocated when the component is created (or when the limit
// changes): emitting into a full pool drops the new particles. Random values come from the scene's
// Random, so a run with a seed repeats exactly. Drawn as one picture among the sprites (its sorting
// layer, order in layer and depth): each particle a square of its size, or its sprite scaled so that
// its longer side is the particle's size, centred on the particle.
#include "engine/core/Describe.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace eng {

class ParticleSystem : public Component, public Drawable {
    EMBER_COMPONENT(ParticleSystem)
public:
    struct Particle {
        Vec2 position{0, 0}; // world units
        Vec2 velocity{0, 0}; // world units per second
        float age = 0;       // seconds
        float lifetime = 1;  // seconds
        float z = 0;         // the emitter's depth when it was born
    };

    bool playOnEnable = true; // start playing when the object becomes active
    bool looping = true;      // emit again after each `duration`
    float duration = 5;       // seconds of one emission cycle
    float rate = 10;          // particles per second while emitting
    int burst = 0;            // particles emitted at once when each cycle starts
    float lifetime = 1;       // seconds
    float speed = 2;          // world units per second at birth
    float direction = 90;     // degrees from the object's right (x) axis; 90 = up
    float spread = 30;        // full width of the cone, degrees
    float radius = 0;         // particles start anywhere within this distance of the object
    Vec2 gravity{0, 0};       // world units per second squared
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    float startSize = 0.25f; // world units
    float endSize = 0.25f;
    Asset<Sprite> sprite;  // drawn for every particle ("effects/FallEffect_0"); none: a plain square
    bool additive = false; // adds its light (sparks, glows) instead of covering what is behind
    int maxParticles = 100;
    int orderInLayer = 0;
    // Moves per second (0: every frame). Slow drifting sparks moved 20 times a second look the same
    // and leave the frames between unchanged, which are then not drawn again.
    float stepRate = 0;

    const std::string& sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(std::string name);

    // Starts a new cycle (and its burst); a system that is already playing keeps going.
    void play();
    // Stops emitting; particles in flight live out their lifetime.
    void stop();
    // Removes every particle in flight (playing or not).
    void clear();
    // Emits `count` particles now, playing or not.
    void emit(int count);
    // Emission on or off: while off a playing system emits nothing, but keeps playing.
    void setEmission(bool on) { emission_ = on; }
    bool emission() const { return emission_; }
    // From play() until stop(), or until a non-looping cycle has ended and its last particle is gone.
    bool isPlaying() const { return playing_; }
    // Playing and emitting now.
    bool isEmitting() const { return playing_ && emitting_ && emission_; }
    int particleCount() const { return int(pool_.size()); }
    const Particle& particle(int i) const { return pool_[size_t(i)]; }

    // Calls f(Vec3 worldPosition, float size, const Color& colour) for every live particle.
    template <class F> void forEachParticle(F&& f) const
    {
        for (const Particle& p : pool_) {
            const float u = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
            const Color c{lerp(startColor.r, endColor.r, u), lerp(startColor.g, endColor.g, u),
                          lerp(startColor.b, endColor.b, u), lerp(startColor.a, endColor.a, u)};
            f(Vec3(p.position, p.z), lerp(startSize, endSize, u), c);
        }
    }

    // FramePhase::Animate: ages and moves the particles, then emits. Called by the AnimationSystem.
    void simulate(float dt);

    // Reflected forms (animation events, UI bindings, scripts).
    void Play() { play(); }
    void Stop() { stop(); }
    void Clear() { clear(); }
    void Emit(int count) { emit(count); }
    void SetEmission(bool on) { setEmission(on); }

    bool drawOrder(const SortingLayers& layers, DrawOrder& out) override;
    void draw(SpriteBatch& batch, const CameraView& view) override;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<ParticleSystem>& t);

private:
    void reservePool();
    void spawn(int count);

    std::vector<Particle> pool_; // live particles; capacity maxParticles
    bool emission_ = true;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float carry_ = 0;    // fractional particles owed by the rate
    float stepOwed_ = 0; // seconds not yet simulated under a step rate
    std::string sortingLayer_ = "Default";
    int layerIndex_ = -1; // resolved sorting layer; -1: not yet
    bool registered_ = false;
};

} // namespace eng
