#pragma once
// A cage over the piece: the piece cannot be moved, and a hit breaks the cage instead of the piece.
#include "engine/Object.h"
#include "match3/ItemType.h"

class Node;

class Cage : public engine::Component {
public:
    CAGE_TYPE type = CAGE_TYPE::NONE;
    engine::Handle<Node> node;

    void Deserialize(const engine::Json& fields) override {
        if (auto t = fields.find("type"); t != fields.end() && t->is_number_integer())
            type = static_cast<CAGE_TYPE>(t->get<int>());
    }
};
