#pragma once
// Which objects code has moved (position, rotation, scale, parent) or given another layer, so that
// what follows transforms looks only at those instead of at every object of the world. Each object
// is listed once until the list is taken; a moved object stands for its whole subtree.
#include <cstdint>
#include <vector>

namespace eng {

class Object;

class TransformChanges {
public:
    // Objects moved since the last take, each once; the list is empty afterwards.
    template <class Visit> void take(Visit visit);
    // Rises with every change: an object whose change stamp (and its parents') is not above a stamp
    // taken earlier has not moved since.
    uint64_t clock() const { return clock_; }

private:
    friend class Object;
    void note(Object& o);
    void forget(Object& o);
    static void unlist(Object& o);

    std::vector<Object*> listed_;
    std::vector<Object*> taking_;
    uint64_t clock_ = 0;
};

template <class Visit> void TransformChanges::take(Visit visit)
{
    taking_.swap(listed_); // both keep their capacity: no allocation once warmed up
    for (size_t i = 0; i < taking_.size(); ++i)
        if (Object* o = taking_[i]) {
            unlist(*o);
            visit(*o);
        }
    taking_.clear();
}

} // namespace eng
