#pragma once
// Weak references to scene objects and components. A Ref reads as empty once its target is destroyed,
// so a routine or a field that outlives its target never sees a dangling pointer.
#include <memory>

namespace eng {

// Shared by a target and the refs to it; the target clears `alive` when it is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref may point at. Owns the life token.
class Trackable {
public:
    Trackable() : life_(std::make_shared<LifeToken>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { life_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

protected:
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        if (target) {
            ptr_ = target;
            life_ = target->lifeToken();
            token_ = target->lifeToken().get();
        }
    }
    template <class U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // Scene objects live on one thread: while the token is not expired it exists, and reading its
    // flag needs no lock (refs are read many times a frame).
    T* get() const
    {
        if (!ptr_ || life_.expired())
            return nullptr;
        return token_->alive ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset()
    {
        ptr_ = nullptr;
        life_.reset();
        token_ = nullptr;
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> life_;
    const LifeToken* token_ = nullptr; // the token of life_, read only while life_ has not expired
};

} // namespace eng
