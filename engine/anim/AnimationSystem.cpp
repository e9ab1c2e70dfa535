#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"

#include <algorithm>

namespace eng {

void AnimationSystem::animate(float gameDt)
{
    // Index loops over the sizes at the start: components enabled by an event wait for the next frame,
    // and ones disabled on the way are null.
    for (size_t i = 0, n = animators_.size(); i < n; ++i)
        if (Animator* a = animators_[i])
            a->advance(gameDt);
    for (size_t i = 0, n = particles_.size(); i < n; ++i)
        if (ParticleSystem* p = particles_[i])
            p->simulate(gameDt);
    compact();
}

void AnimationSystem::remove(Animator* a)
{
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it != animators_.end()) {
        *it = nullptr;
        dirty_ = true;
    }
}

void AnimationSystem::remove(ParticleSystem* p)
{
    auto it = std::find(particles_.begin(), particles_.end(), p);
    if (it != particles_.end()) {
        *it = nullptr;
        dirty_ = true;
    }
}

void AnimationSystem::compact()
{
    if (!dirty_)
        return;
    std::erase(animators_, nullptr);
    std::erase(particles_, nullptr);
    dirty_ = false;
}

} // namespace eng
