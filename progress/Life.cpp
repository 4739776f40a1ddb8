#include "progress/Life.h"

#include <cmath>
#include <cstdio>

#include "progress/Configure.h"
#include "progress/DateText.h"
#include "progress/TrustedClock.h"

using namespace engine;

namespace {
Configure* Settings() { return Configure::instance.get(); }

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
}  // namespace

std::string LifeCountdownText(const Configure& c) {
    const float T = std::max(0.0f, c.timer);
    const int h = static_cast<int>(std::floor(T / 3600));
    const int m = static_cast<int>(std::floor((T - 3600.0f * h) / 60));
    const int s = static_cast<int>(std::floor(T - 3600.0f * h - 60.0f * m));
    return c.lifeRecoveryHour < 1 ? TwoDigits(m) + ":" + TwoDigits(s) : TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

Life* Life::Running() {
    Entity* bar = Find("LifeBar");
    Life* life = bar ? bar->GetComponent<Life>() : nullptr;
    return life && life->started_ ? life : nullptr;
}

void Life::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    lifeTextName_ = f.value("lifeText", lifeTextName_);
    timerTextName_ = f.value("timerText", timerTextName_);
}

void Life::ShowLives() {
    if (UIText* t = lifeText.get())
        if (const Configure* c = Settings()) t->text = std::to_string(c->life);
}

void Life::Start() {
    if (Entity* o = entity()->FindChild(lifeTextName_)) lifeText = o->GetComponent<UIText>();
    if (Entity* o = entity()->FindChild(timerTextName_)) timerText = o->GetComponent<UIText>();
    Configure* c = Settings();
    if (!c) return;
    if (!Preferences::HasKey(Configure::stringLife)) {
        // First run: a full set of lives.
        c->life = c->maxLife;
        ShowLives();
        if (UIText* t = timerText.get()) t->text = std::to_string(c->life) + "/" + std::to_string(c->life);
        Preferences::SetInt(Configure::stringLife, c->life);
        Preferences::Save();
    }
    if (c->timer == 0) c->LoadLifeInfo();
    c->lifeStateKnown = true;
    oneLifeRecoveryTime = c->OneLifeRecoveryTime();
    started_ = true;
    ShowLives();
}

void Life::Update() {
    Configure* c = Settings();
    if (!c) return;
    if (runTimer) {
        CalculateTimer(Time::frameSeconds());
    } else if (c->life < c->maxLife && CheckRecoveryTime()) {
        runTimer = true;
        CalculateTimer(Time::frameSeconds());
    }
    if (c->life < c->maxLife) {
        if (UIText* t = timerText.get()) t->text = LifeCountdownText(*c);
    } else {
        ShowLives();
        if (UIText* t = timerText.get()) t->text = std::to_string(c->life) + "/" + std::to_string(c->life);
        runTimer = false;
        c->timer = 0;
    }
}

bool Life::NeedsFrameAt(const FrameAhead&) const {
    const Configure* c = Settings();
    return c && (runTimer || c->life < c->maxLife || c->timer != 0);
}

void Life::AddLife(int count) {
    Configure* c = Settings();
    if (!c) return;
    c->life = std::min(c->maxLife, c->life + count);
    ShowLives();
}

void Life::ReduceLife(int /*count*/) {
    Configure* c = Settings();
    if (!c) return;
    if (c->life > 0) --c->life;
    ShowLives();
    // The moment the level starts.
    c->exitDateTime = DateText::Format(TrustedClock::Now());
    // The countdown begins with the first missing life, even if no frame of the map follows.
    if (c->life < c->maxLife && c->timer <= 0) c->timer = oneLifeRecoveryTime;
    // Saved at once: a game killed during the level neither refunds nor loses the life.
    c->SaveLifeInfo();
}

bool Life::CheckRecoveryTime() {
    Configure* c = Settings();
    if (!c) return false;
    const DateTime now = TrustedClock::Now();
    if (c->exitDateTime == DateText::Zero() || !DateText::Parse(c->exitDateTime)) c->exitDateTime = DateText::Format(now);
    double elapsed = now.SecondsSince(*DateText::Parse(c->exitDateTime));
    if (elapsed < 0) {
        // The clock reads before the saved moment: nothing is credited, the countdown keeps what it
        // had left, and time counts from now on, so no life waits longer than one countdown.
        if (!clockBehindLogged_)
            Log::Info("Life: the clock reads ", -elapsed, " s before the last saved time; no time away is counted");
        clockBehindLogged_ = true;
        c->exitDateTime = DateText::Format(now);
        c->SaveLifeInfo();  // kept at once, so a game killed now does not find the old moment again
        elapsed = 0;
    }
    if (elapsed <= static_cast<double>(oneLifeRecoveryTime) * (c->maxLife - c->life)) {
        CalculateTimer(static_cast<float>(elapsed));
        return true;
    }
    c->life = c->maxLife;
    ShowLives();
    c->timer = 0;
    return false;
}

void Life::CalculateTimer(float duration) {
    Configure* c = Settings();
    if (!c) return;
    const float R = oneLifeRecoveryTime;
    const float d = std::max(0.0f, duration);
    if (R <= 0) {  // no recovery time set: a life every frame would be a loop; lives come back at once
        AddLife(c->maxLife);
        c->timer = 0;
        return;
    }
    if (d < 1 && c->timer <= 0) c->timer = R;
    if (c->timer > d) {
        c->timer -= d;
        ShowLives();
        return;
    }
    if (d < 1) {
        AddLife(1);
        c->timer = R;
    } else if (d < R) {
        AddLife(1);
        c->timer = R - (d - c->timer);
    } else {
        const long long D = static_cast<long long>(std::floor(d)), r = std::max(1LL, static_cast<long long>(std::floor(R)));
        AddLife(static_cast<int>(std::min<long long>(D / r, c->maxLife)));
        c->timer -= static_cast<float>(D % r);
    }
    c->SaveLifeInfo();
}
