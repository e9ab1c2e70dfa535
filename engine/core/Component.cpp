/*
 * Implements the switching of a component and its access to the scene's services. setEnabled
 * stores the flag at once, but touches the hooks and the scene's lists only for a created
 * component whose object is attached and active. Calls that go through scene() need an owning
 * object.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {

Scene& Component::scene() const
{
    return object_->scene();
}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::setFrameCalls(bool on)
{
    if (frameCalls_ == on)
        return;
    frameCalls_ = on;
    if (object_ && object_->scene_)
        object_->scene_->refreshLive(this);
}

// enableDelivered_ keeps onEnable from running twice without an onDisable in between. It and the
// live list change before the hook runs, so a hook that calls setEnabled again finds the new
// state.
void Component::setEnabled(bool on)
{
    if (enabled_ == on)
        return;
    enabled_ = on;
    if (!object_ || !object_->attached_ || !object_->activeInHierarchy() || !created_ || destroyed_)
        return;
    Scene& s = scene();
    if (on && !enableDelivered_) {
        enableDelivered_ = true;
        if (!started_)
            s.pendingStart_.push_back(this);
        s.refreshLive(this);
        onEnable();
    } else if (!on && enableDelivered_) {
        enableDelivered_ = false;
        s.refreshLive(this);
        onDisable();
    }
}

void Component::startRoutine(Routine routine)
{
    // A component whose object is inactive cannot run routines.
    if (!object_ || !object_->activeInHierarchy() || destroyed_)
        return;
    scene().routines().start(this, std::move(routine));
}

void Component::stopAllRoutines()
{
    scene().routines().stopAll(this);
}

Time& Component::time() const
{
    return scene().time();
}
Random& Component::random() const
{
    return scene().random();
}
Input& Component::input() const
{
    return scene().input();
}
ProgressStore& Component::prefs() const
{
    return scene().prefs();
}

const std::string& Contact::otherTag() const
{
    // Static, so the returned reference stays valid when there is no other object.
    static const std::string none;
    return otherObject ? otherObject->tag() : none;
}

} // namespace eng
