#pragma once
// The win dialog: level, score, star bonus and the level's finished cake; the stars come in one by
// one with their sounds and sparkles, and the continue button shows once they have landed. Opening
// it gives back the life the level took.
#include <string>

#include "engine/Engine.h"

class AudioManager;
class Board;

class UIWinPopup : public engine::Component {
public:
    engine::Handle<engine::UIText> levelText, scoreText, bonusText;
    engine::Handle<engine::UIImage> cake;
    engine::Handle<engine::Entity> star1, star2, star3;
    engine::Handle<engine::UIText> buttonText;  // its parent is the continue button
    engine::Handle<Board> board;                // the board the star routine found

    void Deserialize(const engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    bool InvokeAction(const std::string& action) override;

    // The map opens the next level's start dialog on arrival.
    void MapAutoPopup();
    // A share button's handler: sharing needs a host that can, so it only says it was pressed.
    void ShareOnFacebook();

private:
    engine::Routine ShowStars();
    void Land(const engine::Handle<engine::Entity>& star, void (AudioManager::*sound)());
    // Child paths of the fields above (template values).
    std::string paths_[8] = {"Level", "Score", "Bonus/Amount", "Cake", "Stars/Star1", "Stars/Star2", "Stars/Star3",
                             "Continue/Label"};
};
