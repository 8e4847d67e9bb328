// The kinds of entity: each kind's name, its groups, whether it survives a change of room, and
// how to make one. Groups are data (flags); sharing behaviour is a base class's business.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entity.hpp"

namespace sw {

enum Group : uint32_t {
    group_none = 0,
    group_enemy = 1u << 0,
    group_bullet = 1u << 1,
    group_boss = 1u << 2,
    group_sensha = 1u << 3,
};
constexpr int group_count = 4;

enum class Survives : uint8_t { no, room_change };

struct KindInfo {
    std::string name;
    uint32_t groups = group_none;
    bool persistent = false;
    std::function<std::unique_ptr<Entity>()> make;
};

// Each kind class gets its id from the registry that registered it. Every registry of a run
// registers the same kinds in the same order, so the id is a property of the type.
template <class T>
struct KindTag {
    static inline KindId id = 0;
    static inline bool registered = false;
};

class KindRegistry {
public:
    KindRegistry() {
        // Id 0 is never a kind, so a default KindId names nothing.
        kinds_.push_back({"<none>", group_none, false, nullptr});
    }

    template <class T>
    KindId add(std::string_view name, uint32_t groups = group_none, Survives survives = Survives::no) {
        const KindId id = KindId(kinds_.size());
        if (KindTag<T>::registered && KindTag<T>::id != id)
            throw std::logic_error("kind registered at a different place: " + std::string(name));
        if (by_name_.count(name)) throw std::logic_error("kind registered twice: " + std::string(name));
        KindTag<T>::id = id;
        KindTag<T>::registered = true;
        kinds_.push_back({std::string(name), groups, survives == Survives::room_change,
                          [] { return std::unique_ptr<Entity>(new T()); }});
        by_name_.emplace(std::string(name), id);
        return id;
    }

    const KindInfo& info(KindId id) const { return kinds_[id]; }
    size_t size() const { return kinds_.size(); }
    // 0 when there is no kind of that name.
    KindId find(std::string_view name) const {
        const auto it = by_name_.find(name);
        return it == by_name_.end() ? KindId(0) : it->second;
    }

private:
    std::vector<KindInfo> kinds_;
    std::map<std::string, KindId, std::less<>> by_name_;
};

template <class T>
KindId kind_of() {
    return KindTag<T>::id;
}

// A selector for queries and collisions: one kind, or every member of a group.
struct Selector {
    KindId kind = 0;
    uint32_t group = group_none;
    static Selector of_group(uint32_t g) { return {0, g}; }
    template <class T>
    static Selector of() {
        return {kind_of<T>(), group_none};
    }
};

// Rooms, in their fixed order.
struct RoomInfo {
    std::string name;
    KindId controller = 0;
    int height = 8000;
};

}  // namespace sw
