/*
 * Turns callbacks from the Java listeners into events raised on the main thread. The native
 * methods do no game work on the calling thread: each posts a lambda, and the lambda raises the
 * event. Ad callbacks carry a peer number, which Deliver looks up in the table that RegisterAdPeer
 * fills and ForgetAdPeer empties. The exit callbacks carry none and go to the current
 * SdkProxyClient::instance. RegisterNatives has to bind the methods before Java can call them.
 */
#include "bridge/android/Natives.h"

#include <map>
#include <string>

#include "bridge/android/AndroidClients.h"
#include "bridge/android/Jni.h"
#include "bridge/common/RewardAmount.h"
#include "bridge/utils/SdkProxyController.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace Korvane::Android {
namespace {

// The events are held weakly, so an entry does not keep a client's events alive. The sender is
// only passed on to handlers, not dereferenced here.
struct Peer {
    std::weak_ptr<Common::AdEvents> events;
    const void* sender;
    bool rewarded;
};
// Main thread only: peers are added and removed there, and callbacks look them up there.
std::map<int64_t, Peer>& Peers() {
    static std::map<int64_t, Peer> peers;
    return peers;
}
// Counts up and reuses no number, so a callback still queued when its peer is forgotten finds no
// entry instead of another ad's.
int64_t g_nextPeer = 1;

// The listener method numbers of com.bakeshop.bridge.AdListener.
enum AdEvent : jint { LOADED, FAILED, OPENED, CLOSED, LEFT_APPLICATION, STARTED, REWARDED, COMPLETED };

void Deliver(int64_t peer, jint what, const std::string& text, float amount) {
    auto it = Peers().find(peer);
    if (it == Peers().end()) return;  // its client is gone
    auto events = it->second.events.lock();
    if (!events) return;
    // Copied out first, and nothing below touches the iterator after a Raise: a handler may forget
    // this peer, which would invalidate it. The locked pointer keeps the events alive until the
    // switch ends.
    const void* sender = it->second.sender;
    switch (what) {
        case LOADED: events->OnAdLoaded.Raise(sender); break;
        case FAILED: {
            Api::FailedEventArgs failure;
            failure.Message = text;
            events->OnAdFailed.Raise(sender, failure);
            break;
        }
        case OPENED: events->OnAdOpened.Raise(sender); break;
        case CLOSED: events->OnAdClosed.Raise(sender); break;
        case LEFT_APPLICATION: events->OnAdLeavingApplication.Raise(sender); break;
        case STARTED:
            if (it->second.rewarded) events->OnAdStarted.Raise(sender);
            break;
        case REWARDED:
            if (it->second.rewarded) {
                Api::Reward reward;
                reward.Type = text;
                reward.Amount = Common::RememberedRewardAmount(amount);
                events->OnAdRewarded.Raise(sender, reward);
            }
            break;
        case COMPLETED:
            if (it->second.rewarded) events->OnAdCompleted.Raise(sender);
            break;
        default: engine::Log::Info("ad listener: unknown callback ", what);
    }
}

void JNICALL AdEventNative(JNIEnv* env, jclass, jlong peer, jint what, jstring text, jfloat amount) {
    // The jstring and env are valid only during this call on this thread, so the text is copied
    // before the lambda is queued.
    std::string message = Jni::ToUtf8(env, text);
    engine::MainThread::Post([peer, what, message, amount] { Deliver(peer, what, message, amount); });
}

void JNICALL ExitConfirmNative(JNIEnv*, jobject) {
    engine::MainThread::Post([] {
        // Read when the lambda runs, so the client that is current on the main thread at that
        // moment gets the event.
        if (SdkProxyClient* client = SdkProxyClient::instance) client->Events().OnExitConfirm.Raise(client);
        else Utils::QuitApplication();  // nobody to ask: the player wants to leave
    });
}

void JNICALL ExitCancelNative(JNIEnv*, jobject) {
    engine::MainThread::Post([] {
        // Without a client a cancel needs no fallback: the game just goes on.
        if (SdkProxyClient* client = SdkProxyClient::instance) client->Events().OnExitCancel.Raise(client);
    });
}

bool Register(JNIEnv* env, const char* className, const JNINativeMethod* methods, jint count) {
    jclass cls = Jni::Class(className);
    if (!cls) return false;
    env->RegisterNatives(cls, methods, count);
    return !Jni::Failed(env, std::string("native methods of ") + className);
}

}  // namespace

bool RegisterNatives(JNIEnv* env) {
    // Each entry pairs a Java name and signature with a function; they must agree with the Java
    // declaration, or registration fails.
    static const JNINativeMethod exitMethods[] = {
        {const_cast<char*>("onExitConfirm"), const_cast<char*>("()V"), reinterpret_cast<void*>(&ExitConfirmNative)},
        {const_cast<char*>("onExitCancel"), const_cast<char*>("()V"), reinterpret_cast<void*>(&ExitCancelNative)},
    };
    // The signature means long, int, String, float, returning void: the parameters of
    // AdEventNative after env and the class.
    static const JNINativeMethod adMethods[] = {
        {const_cast<char*>("event"), const_cast<char*>("(JILjava/lang/String;F)V"), reinterpret_cast<void*>(&AdEventNative)},
    };
    // Both calls run before their results are combined, so a failure with the exit listener does
    // not leave the ad listener unregistered.
    const bool exit = Register(env, kExitListenerClass, exitMethods, 2);
    const bool ads = Register(env, kAdListenerClass, adMethods, 1);
    return exit && ads;
}

int64_t RegisterAdPeer(std::weak_ptr<Common::AdEvents> events, const void* sender, bool rewarded) {
    const int64_t peer = g_nextPeer++;
    Peers()[peer] = {std::move(events), sender, rewarded};
    return peer;
}

// Forgetting an unknown or already forgotten number does nothing.
void ForgetAdPeer(int64_t peer) { Peers().erase(peer); }

}  // namespace Korvane::Android
