/*
 * Runs a small animated scene from one component, registered by name. Deserialize takes the sprite
 * names and the click sound, Start makes the sprites and sets the looping slides and the beat
 * routine going, and from then on clicks and beats both act on the same list of movers. The labels
 * and the button are looked up by name and skipped when absent.
 */
#include "app/Demo.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Localization.h"

using namespace engine;

namespace {

class DemoShow : public Component {
public:
    std::vector<std::string> sprites;
    std::string clickSound = "Sounds/buttonClick";

    void Deserialize(const Json& f) override {
        // Entries that are not strings are dropped, so the sprites after one move up a row.
        if (auto it = f.find("sprites"); it != f.end() && it->is_array())
            for (auto& s : *it)
                if (s.is_string()) sprites.push_back(s.get<std::string>());
        clickSound = f.value("clickSound", clickSound);
    }

    void Start() override {
        const Ease eases[] = {Ease::Linear, Ease::OutBack, Ease::InOutSine, Ease::OutBounce};
        // The limit of 4 is the size of eases, which i indexes; further sprites are ignored. Rows
        // go down by 2.2, at y 4.0, 1.8, -0.4 and -2.6.
        for (size_t i = 0; i < sprites.size() && i < 4; ++i) {
            Entity* o = CreateObject("DemoSprite " + std::to_string(i), entity());
            auto* r = o->AddComponent<SpriteRenderer>();
            r->SetSprite(sprites[i]);
            r->size = {1.2f, 1.2f, 0};
            r->sortingLayerName = "Item";
            o->localPosition = {-3.0f, 4.0f - 2.2f * static_cast<float>(i), 0};
            Tweens::MoveLocalTo(o, {3.0f, o->localPosition.y, 0}, 1.6f)
                .SetEase(eases[i])
                .SetLoops(LoopType::PingPong)
                .SetName("slide");
            movers_.push_back(o);
        }
        if (Entity* button = Find("PlayButton"))
            if (auto* b = button->GetComponent<UIButton>()) {
                // The listener captures a handle instead of this, so a click after the component
                // is gone does nothing.
                Handle<DemoShow> self(this);
                b->AddListener([self] {
                    if (DemoShow* d = self.get()) d->OnButton();
                });
            }
        StartRoutine(Beats(), "beats");
    }

    void OnButton() {
        Audio::PlayOneShot(Resources::LoadAudio(clickSound));
        ++clicks_;
        if (Entity* label = Find("ClickLabel"))
            if (auto* t = label->GetComponent<UIText>()) t->text = Tr("点击 ") + Num(clicks_);
        for (auto& h : movers_)
            if (Entity* o = h.get()) Tweens::ShakeRotation(o, 25, 0.5f);
    }

private:
    // Every half second one sprite in turn punches its scale and the beat label counts.
    Routine Beats() {
        int beat = 0;
        for (;;) {
            co_await Wait(0.5f);
            ++beat;
            // The empty test also keeps the modulo from dividing by zero. As beat is raised first,
            // four movers are punched in the order 1, 2, 3, 0.
            if (!movers_.empty())
                if (Entity* o = movers_[static_cast<size_t>(beat) % movers_.size()].get())
                    Tweens::PunchScale(o, {0.35f, 0.35f, 0}, 0.4f);
            if (Entity* label = Find("BeatLabel"))
                if (auto* t = label->GetComponent<UIText>()) t->text = Tr("节拍 ") + Num(beat);
            co_await EndOfFrame();
        }
    }

    std::vector<Handle<Entity>> movers_;
    int clicks_ = 0;
};

}  // namespace

void RegisterDemo() { ComponentRegistry::Register<DemoShow>("DemoShow"); }
