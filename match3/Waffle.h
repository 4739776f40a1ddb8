#pragma once
// A waffle under the piece; each hit takes one level off it.
#include "engine/Object.h"
#include "match3/ItemType.h"

class Node;

class Waffle : public engine::Component {
public:
    WAFFLE_TYPE type = WAFFLE_TYPE::NONE;
    engine::Handle<Node> node;

    void Deserialize(const engine::Json& fields) override {
        if (auto t = fields.find("type"); t != fields.end() && t->is_number_integer())
            type = static_cast<WAFFLE_TYPE>(t->get<int>());
    }
};
