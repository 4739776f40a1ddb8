#pragma once
// Modal dialogs: a dialog template opened over a dimmer, closed with its animation.
#include <string>

#include "engine/Engine.h"

class Popup : public engine::Component {
public:
    engine::Color backgroundColor{10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 0.6f};
    engine::Handle<engine::Entity> m_background;
    // The child button the back key presses (scene data); a dialog without it stays open.
    std::string backButton = "Close";

    // The open dialog on top of the canvas (the last one among its children that is not closing),
    // or null.
    static Popup* Top();

    void Open() { AddBackground(); }
    void AddBackground();
    void RemoveBackground();
    void Close();
    // The back key over this dialog: presses its back button, as a tap would.
    void Back();
    bool Closing() const { return closing_; }
    // A dialog opened over this one hides it whole (its ribbon and close button would stick out
    // round a smaller one) until it closes or goes.
    void CoverWith(Popup* front);
    void OnDestroy() override;

    void Deserialize(const engine::Json& fields) override;
    bool InvokeAction(const std::string& action) override;

private:
    engine::Routine DestroyAfterClose();
    bool closing_ = false;
    engine::Handle<Popup> covering_;  // the dialog this one hides
    void Uncover();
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
