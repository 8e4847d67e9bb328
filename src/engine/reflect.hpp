// Named access to fields, for the sim's dumps and its --set / --dump-fields options.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio.hpp"

namespace sw {

class Entity;

using FieldPtr = std::variant<int*, double*, bool*, std::string*, uint32_t*, SoundHandle*>;

struct Field {
    const char* name;
    FieldPtr ptr;
    bool is_color = false;  // a uint32_t that holds an RGB colour
};

// A list of names and pointers into the object that filled it. Nothing is copied, so a list is
// good only while that object stays alive and in place. The order of adding is kept, and the state
// hash in replay.cpp depends on it.
class FieldList {
public:
    void add(const char* name, int& v) { fields_.push_back({name, &v}); }
    void add(const char* name, double& v) { fields_.push_back({name, &v}); }
    void add(const char* name, bool& v) { fields_.push_back({name, &v}); }
    void add(const char* name, std::string& v) { fields_.push_back({name, &v}); }
    void add(const char* name, SoundHandle& v) { fields_.push_back({name, &v}); }
    void add_color(const char* name, uint32_t& v) { fields_.push_back({name, &v, true}); }
    const std::vector<Field>& fields() const { return fields_; }
    // Searches in order, so the first of two equal names wins. The pointer lasts until the next
    // add.
    const Field* find(std::string_view name) const {
        for (const Field& f : fields_)
            if (name == f.name) return &f;
        return nullptr;
    }

private:
    std::vector<Field> fields_;
};

}  // namespace sw
