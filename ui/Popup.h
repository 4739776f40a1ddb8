#pragma once
// Modal dialogs: a dialog template opened over a dimmer, closed with its animation.
#include <string>

#include "engine/Engine.h"

class Popup : public engine::Component {
public:
    engine::Color backgroundColor{10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 0.6f};
    engine::Handle<engine::Entity> m_background;

    void Open() { AddBackground(); }
    void AddBackground();
    void RemoveBackground();
    void Close();

    void Deserialize(const engine::Json& fields) override;
    bool InvokeAction(const std::string& action) override;

private:
    engine::Routine DestroyAfterClose();
};

// Placed in a scene, one per dialog that the scene can open.
class PopupOpener : public engine::Component {
public:
    std::string popupPrefab;  // template path (scene data)
    engine::Handle<engine::Entity> m_canvas;

    // Opens a new instance of the dialog; returns it (nullptr when the template is missing).
    virtual engine::Entity* OpenPopup();

    void Start() override;
    void Deserialize(const engine::Json& fields) override;
    bool InvokeAction(const std::string& action) override;
};
