// The top bar. Everything it shows follows the board only through the calls the board makes: the
// moves it shows are its own count, and the score counter runs a little behind the score.
#include "match3/UITop.h"

#include <cmath>

#include "engine/Localization.h"
#include "match3/LevelLoader.h"
#include "match3/TemplateSprite.h"
#include "match3/UITarget.h"
#include "progress/Configure.h"

using namespace engine;

namespace {
const char* const kFields[8] = {"levelText", "scoreText", "movesText", "progess",
                                "cake", "progressStar1", "progressStar2", "progressStar3"};

void SetText(const Handle<UIText>& label, const std::string& text) {
    if (UIText* t = label.get()) t->text = text;
}
}  // namespace

std::string UITop::CakePicture(int cakeNumber, const char* ending) {
    return Configure::Cake("cake_" + std::to_string(cakeNumber) + ending);
}

void UITop::Deserialize(const Json& fields) {
    if (!fields.is_object()) return;
    for (int k = 0; k < 8; ++k)
        if (auto it = fields.find(kFields[k]); it != fields.end() && it->is_string()) paths_[k] = it->get<std::string>();
    if (auto it = fields.find("duration"); it != fields.end() && it->is_number()) duration = it->get<float>();
}

void UITop::Resolve() {
    Entity* self = entity();
    auto text = [self](const std::string& path) -> UIText* {
        Entity* o = self->FindChild(path);
        return o ? o->GetComponent<UIText>() : nullptr;
    };
    auto image = [self](const std::string& path) -> UIImage* {
        Entity* o = self->FindChild(path);
        return o ? o->GetComponent<UIImage>() : nullptr;
    };
    if (!levelText) levelText = text(paths_[0]);
    if (!scoreText) scoreText = text(paths_[1]);
    if (!movesText) movesText = text(paths_[2]);
    if (!progess) progess = image(paths_[3]);
    if (!cake) cake = image(paths_[4]);
    if (!progressStar1) progressStar1 = image(paths_[5]);
    if (!progressStar2) progressStar2 = image(paths_[6]);
    if (!progressStar3) progressStar3 = image(paths_[7]);
}

void UITop::Start() {
    Resolve();
    // A screen narrower than the layout's shape (a tall phone) has fewer units across than the bar
    // is wide: the bar shrinks to fit, so the settings button at its end stays whole.
    const float across = static_cast<float>(Screen::width()) / Canvas::Scale();
    if (across < kReferenceWidth) {
        const float fit = across / kReferenceWidth;
        entity()->localScale = {fit, fit, 1};
    }
    const LevelLoader* level = LevelLoader::instance.get();
    const Configure* settings = Configure::instance.get();
    SetText(levelText, level ? level->Title() : Tr("关卡 ") + Num(0));
    SetText(scoreText, "0");
    moves = level ? level->moves : 0;
    if (settings && settings->beginFiveMoves) moves += settings->plusMoves;
    SetText(movesText, std::to_string(moves));
    if (level) {
        star1 = level->score1Star;
        star2 = level->score2Star;
        star3 = level->score3Star;
    }
    if (UIImage* bar = progess.get()) bar->fillAmount = 0;
    if (UIImage* picture = cake.get()) picture->SetSprite(CakePicture(level ? level->cake : 1, "_1"));
}

void UITop::UpdateScoreAmount(int score) { StartUpdateScore(score); }

void UITop::ReachBand(bool& greeting, const char* ending, Handle<UIImage>& star) {
    if (greeting) return;
    greeting = true;
    const LevelLoader* level = LevelLoader::instance.get();
    if (UIImage* picture = cake.get()) {
        picture->SetSprite(CakePicture(level ? level->cake : 1, ending));
        Tweens::PunchScale(picture->entity(), {0.5f, 0.5f, 0}, 2.0f);
    }
    StartRoutine(Star2Gold(star));
}

void UITop::UpdateProgressBar(int score) {
    const float s = static_cast<float>(score);
    if (s < star1) {
        progress = s / star1 * progress1;
    } else if (s < star2) {
        progress = progress1 + (s - star1) / (star2 - star1) * (progress2 - progress1);
        ReachBand(greeting1, "_2", progressStar1);
    } else if (s < star3) {
        progress = progress2 + (s - star2) / (star3 - star2) * (progress3 - progress2);
        ReachBand(greeting2, "_3", progressStar2);
    } else {
        progress = progress3;
        ReachBand(greeting3, "_4", progressStar3);
    }
    // Thresholds that are not positive and increasing make the bands above meaningless; the
    // bar then simply stays within its ends.
    if (!std::isfinite(progress)) progress = progress3;
    StartUpdateProgress(progress);
}

void UITop::StartUpdateProgress(float target) {
    UIImage* bar = progess.get();
    if (!bar) return;
    // Every piece cleared starts one of these, so a cascade keeps several going at once. Unseen,
    // the bar needs no filling up: it is only ever looked at, so it is where it ends at once.
    if (!Drawing::WillDraw()) {
        bar->fillAmount = Clamp01(target);
        return;
    }
    const float from = bar->fillAmount;
    Handle<UIImage> fill(bar);
    Tweens::Value(entity(), 0, 1, duration, [fill, from, target](float t) {
        if (UIImage* b = fill.get()) b->fillAmount = Clamp01(Lerp(from, target, t));
    }).SetName("StartUpdateProgress");
}

void UITop::StartUpdateScore(int target) {
    // Unseen, the counter only needs its last figure: no counting up to it.
    if (!Drawing::WillDraw()) {
        start = target;
        SetText(scoreText, Num(target));
        return;
    }
    Handle<UITop> self(this);
    // The counter reads `start` as it goes: it moves only when an earlier counter ends.
    Tweens::Value(entity(), 0, 1, duration,
                  [self, target](float t) {
                      UITop* top = self.get();
                      if (!top) return;
                      float shown = Lerp(static_cast<float>(top->start), static_cast<float>(target), t);
                      SetText(top->scoreText, Num(static_cast<int>(shown)));
                  })
        .SetName("StartUpdateScore")
        .OnComplete([self, target] {
            if (UITop* top = self.get()) {
                top->start = target;
                SetText(top->scoreText, Num(target));
            }
        });
}

Routine UITop::Star2Gold(Handle<UIImage> star) {
    co_await Wait{duration};
    if (UIImage* picture = star.get()) {
        std::string image = TemplateSpriteImage(Configure::ProgressGoldStar());
        if (!image.empty()) picture->SetSprite(image);
    }
}

void UITop::Ring() {
    if (UIText* label = movesText.get())
        ParticlePool::Spawn(Configure::RingExplosion(), ScenePointOf(label->entity()));
}

void UITop::DecreaseMoves(bool effect) {
    if (effect) Ring();
    if (moves > 0) {
        --moves;
        SetText(movesText, std::to_string(moves));
    }
}

void UITop::Set5Moves() {
    Ring();
    moves = 5;
    SetText(movesText, std::to_string(moves));
}
