/*
 * Maps named sound methods onto two ways of playing a clip. PlaySingleSound takes just the clip,
 * while PlayLimited also takes a pointer to one of the bool members, which marks that sound as
 * being inside its window. ReleaseFlag is a coroutine that takes the same kind of pointer, so
 * starting a limited sound and ending its window meet in that one bool. Code reaches the component
 * through the static handle, and InvokeAction offers a way in by action name.
 */
#pragma once
// The sound-effect player shared by every scene, with one operation per sound. Thirteen sounds
// that a cascade can trigger dozens of times at once are rate-limited: each starts at most once
// per `delay` seconds, and a request inside that window is dropped.
#include <string>

#include "engine/Engine.h"

class AudioManager : public engine::Component {
public:
    // A handle rather than a plain pointer, so callers test get() before use: the language button
    // still switches the language when no manager is there, just without the click.
    static engine::Handle<AudioManager> instance;

    // Clips (scene data: "clips": { "swap": "Sounds/swap", ... }; each defaults to "Sounds/<name>").
    engine::AudioClipRef swap, swapBack, cookieCrush, bomb, bombExplode, colRowBreaker, colRowBreakerExplode,
        rainbow, rainbowExplode, drop, coinPay, coinAdd, waffleExplode, collectTarget, cageExplode,
        gingerbreadExplode, gingerbread, marshmallowExplode, collectibleExplode, chocolateExplode,
        rockCandyExplode, amazing, exellent, great, star1, star2, star3, buttonClick, UIPopupTarget,
        UIPopupCompleted, UIPopupWin, UIPopupLose, UIPopupNoMatches, singleBooster, rowBooster, columnBooster,
        rainbowBooster, ovenBooster;

    // One flag for each clip that goes through PlayLimited, so a crush inside its window does not
    // hold back a bomb. A further limited sound needs its own flag here, because two sounds
    // sharing one would silence each other.
    bool playingCookieCrush = false, playingBomb = false, playingBombExplode = false, playingColRowBreaker = false,
         playingColRowBreakerExplode = false, playingRainbow = false, playingRainbowExplode = false,
         playingDrop = false, playingWaffleExplode = false, playingCageExplode = false,
         playingMarshmallowExplode = false, playingChocolateExplode = false, playingRockCandyExplode = false;

    // With 0.3, requests for the same limited sound at 0.0, 0.1 and 0.2 seconds give one start,
    // and the later two are dropped rather than queued.
    float delay = 0.3f;

    void Awake() override;
    void OnDestroy() override;
    void Deserialize(const engine::Json& fields) override;

    // Plays the clip once when the sound switch ("sound_on") is on.
    void PlaySingleSound(const engine::AudioClipRef& clip);

    // Takes no flag, so two swaps in quick succession each ask for the clip.
    void SwapAudio() { PlaySingleSound(swap); }
    void SwapBackAudio() { PlaySingleSound(swapBack); }
    // The flag and the clip must belong to the same sound, since nothing checks that the pair
    // matches.
    void CookieCrushAudio() { PlayLimited(&AudioManager::playingCookieCrush, cookieCrush); }
    void BombBreakerAudio() { PlayLimited(&AudioManager::playingBomb, bomb); }
    void BombExplodeAudio() { PlayLimited(&AudioManager::playingBombExplode, bombExplode); }
    void ColRowBreakerAudio() { PlayLimited(&AudioManager::playingColRowBreaker, colRowBreaker); }
    void ColRowBreakerExplodeAudio() {
        PlayLimited(&AudioManager::playingColRowBreakerExplode, colRowBreakerExplode);
    }
    void RainbowAudio() { PlayLimited(&AudioManager::playingRainbow, rainbow); }
    void RainbowExplodeAudio() { PlayLimited(&AudioManager::playingRainbowExplode, rainbowExplode); }
    void DropAudio() { PlayLimited(&AudioManager::playingDrop, drop); }
    void WaffleExplodeAudio() { PlayLimited(&AudioManager::playingWaffleExplode, waffleExplode); }
    void CageExplodeAudio() { PlayLimited(&AudioManager::playingCageExplode, cageExplode); }
    void MarshmallowExplodeAudio() { PlayLimited(&AudioManager::playingMarshmallowExplode, marshmallowExplode); }
    void ChocolateExplodeAudio() { PlayLimited(&AudioManager::playingChocolateExplode, chocolateExplode); }
    void RockCandyExplodeAudio() { PlayLimited(&AudioManager::playingRockCandyExplode, rockCandyExplode); }
    void CollectTargetAudio() { PlaySingleSound(collectTarget); }
    void GingerbreadAudio() { PlaySingleSound(gingerbread); }
    void GingerbreadExplodeAudio() { PlaySingleSound(gingerbreadExplode); }
    void CollectibleExplodeAudio() { PlaySingleSound(collectibleExplode); }
    void ButtonClickAudio() { PlaySingleSound(buttonClick); }
    void PopupTargetAudio() { PlaySingleSound(UIPopupTarget); }
    void PopupCompletedAudio() { PlaySingleSound(UIPopupCompleted); }
    void PopupWinAudio() { PlaySingleSound(UIPopupWin); }
    void PopupLoseAudio() { PlaySingleSound(UIPopupLose); }
    void PopupNoMatchesAudio() { PlaySingleSound(UIPopupNoMatches); }
    void CoinPayAudio() { PlaySingleSound(coinPay); }
    void CoinAddAudio() { PlaySingleSound(coinAdd); }
    void SingleBoosterAudio() { PlaySingleSound(singleBooster); }
    void RowBoosterAudio() { PlaySingleSound(rowBooster); }
    void ColumnBoosterAudio() { PlaySingleSound(columnBooster); }
    void RainbowBoosterAudio() { PlaySingleSound(rainbowBooster); }
    void OvenBoosterAudio() { PlaySingleSound(ovenBooster); }
    void amazingAudio() { PlaySingleSound(amazing); }
    void exellentAudio() { PlaySingleSound(exellent); }
    void greatAudio() { PlaySingleSound(great); }
    void Star1Audio() { PlaySingleSound(star1); }
    void Star2Audio() { PlaySingleSound(star2); }
    void Star3Audio() { PlaySingleSound(star3); }

    bool InvokeAction(const std::string& action) override;

private:
    bool clipsLoaded_ = false;
    using Flag = bool AudioManager::*;
    // The pointer to member lets one function serve all the limited sounds: it says which bool to
    // use, and the object supplies the storage.
    void PlayLimited(Flag flag, const engine::AudioClipRef& clip);
    // The flag pointer is passed by value, so the coroutine keeps its own copy across its waits.
    engine::Routine ReleaseFlag(Flag flag);
};
