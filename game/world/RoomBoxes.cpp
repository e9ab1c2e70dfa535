#include "game/world/RoomBoxes.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/BoundaryManager.h"

#include <algorithm>
#include <memory>

namespace game {

RoomBoxes& RoomBoxes::of(eng::Scene& scene)
{
    if (RoomBoxes* r = scene.system<RoomBoxes>())
        return *r;
    return *scene.addSystem(std::make_unique<RoomBoxes>(scene));
}

void RoomBoxes::tick()
{
    const uint64_t frame = scene_.time().frameCount();
    if (frame == ranFrame_)
        return;
    ranFrame_ = frame;
    update();
}

void RoomBoxes::add(BoundaryManager& room)
{
    if (std::find(rooms_.begin(), rooms_.end(), &room) != rooms_.end())
        return;
    if (room.startOrder_ == 0)
        room.startOrder_ = ++nextOrder_;
    auto at = std::upper_bound(rooms_.begin(), rooms_.end(), room.startOrder_,
                               [](uint64_t o, const BoundaryManager* r) { return o < r->startOrder_; });
    rooms_.insert(at, &room);
    dirty_ = true;
    // Only the room box called first in the frame stays on the scene's update list: its call runs
    // them all, so the others would cost a call each for nothing.
    if (!driver_ || room.callOrder() < driver_->callOrder()) {
        if (driver_)
            driver_->setFrameCalls(false);
        driver_ = &room;
        room.setFrameCalls(true);
    } else {
        room.setFrameCalls(false);
    }
}

void RoomBoxes::remove(BoundaryManager& room)
{
    auto it = std::find(rooms_.begin(), rooms_.end(), &room);
    if (it == rooms_.end())
        return;
    rooms_.erase(it);
    std::erase(inside_, &room);
    dirty_ = true;
    room.setFrameCalls(true);
    if (driver_ != &room)
        return;
    driver_ = nullptr;
    for (BoundaryManager* r : rooms_)
        if (!driver_ || r->callOrder() < driver_->callOrder())
            driver_ = r;
    if (driver_)
        driver_->setFrameCalls(true);
}

void RoomBoxes::rebuild()
{
    byHeight_.clear();
    others_.clear();
    hero_ = nullptr;
    const eng::Object* first = nullptr;
    tallest_ = 0;
    for (BoundaryManager* r : rooms_) {
        const eng::BoxCollider* box = r->managerBox.get();
        const eng::Object* hero = r->player.get();
        if (!box || !hero || !r->boundary.get())
            continue; // does nothing while a part is missing
        if (!first) {
            first = hero;
            hero_ = r->player;
        }
        if (hero != first) {
            others_.push_back(r);
            continue;
        }
        const eng::Bounds& b = r->boxBounds(*box);
        r->boxChanged_ = false;
        byHeight_.push_back(Span{b.min.y, b.max.y, r});
        tallest_ = std::max(tallest_, b.max.y - b.min.y);
    }
    std::stable_sort(byHeight_.begin(), byHeight_.end(),
                     [](const Span& a, const Span& b) { return a.minY < b.minY; });
    inside_.reserve(rooms_.size());
    due_.reserve(rooms_.size());
    dirty_ = false;
}

bool RoomBoxes::run(BoundaryManager& room)
{
    const bool inside = room.step();
    // A box that moved or changed size since the index was built: the index is built again.
    if (room.boxChanged_) {
        room.boxChanged_ = false;
        dirty_ = true;
    }
    return inside;
}

void RoomBoxes::runAll()
{
    inside_.clear();
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (run(*rooms_[i]))
            inside_.push_back(rooms_[i]);
}

void RoomBoxes::update()
{
    if (rooms_.empty())
        return;
    if (dirty_) {
        rebuild();
        runAll();
        return;
    }
    // This frame's rooms: those spanning the hero's height, those it was inside, and those of
    // other heroes; each once, in the rooms' order.
    due_.clear();
    due_.insert(due_.end(), inside_.begin(), inside_.end());
    due_.insert(due_.end(), others_.begin(), others_.end());
    if (const eng::Object* hero = hero_.get()) {
        const float y = hero->position().y;
        auto from = std::lower_bound(byHeight_.begin(), byHeight_.end(), y - tallest_,
                                     [](const Span& s, float v) { return s.minY < v; });
        for (auto it = from; it != byHeight_.end() && it->minY < y; ++it)
            if (y < it->maxY)
                due_.push_back(it->room);
    }
    std::sort(due_.begin(), due_.end(), [](const BoundaryManager* a, const BoundaryManager* b) {
        return a->startOrder_ < b->startOrder_;
    });
    due_.erase(std::unique(due_.begin(), due_.end()), due_.end());
    inside_.clear();
    for (size_t i = 0; i < due_.size(); ++i)
        if (due_[i]->isActiveAndEnabled() && run(*due_[i])) // a room may switch another's off
            inside_.push_back(due_[i]);
    if (dirty_)
        rebuild(); // the moved room has run with its new box; the others are as they were
}

} // namespace game
