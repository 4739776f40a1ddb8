#pragma once
// An event: a list of handlers called with (sender, arguments). Subscribing and unsubscribing
// replace the whole list under a lock, so handlers added from different threads never lose each
// other, and raising walks a snapshot, so a handler may unsubscribe while the event is raised.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Korvane::Api {

struct EventArgs {};

template <class Args = EventArgs>
class Event {
public:
    using Handler = std::function<void(const void* sender, const Args& args)>;
    using Token = uint64_t;

    Event() : list_(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler; the token removes it again.
    Token Subscribe(Handler handler) {
        const Token token = NextToken();
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(*list_);
        next->push_back({token, std::move(handler)});
        list_ = std::move(next);
        return token;
    }
    void Unsubscribe(Token token) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>();
        for (const Entry& e : *list_)
            if (e.token != token) next->push_back(e);
        list_ = std::move(next);
    }
    void Raise(const void* sender, const Args& args = {}) const {
        const auto snapshot = Snapshot();
        for (const Entry& e : *snapshot) e.handler(sender, args);
    }
    bool Empty() const { return Snapshot()->empty(); }
    size_t Count() const { return Snapshot()->size(); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;
    static Token NextToken() {
        static std::atomic<Token> next{1};
        return next.fetch_add(1);
    }
    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(mutex_);
        return list_;
    }
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
};

}  // namespace Korvane::Api
