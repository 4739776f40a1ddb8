#pragma once
// An event: a list of handlers called with (sender, arguments). Subscribing and unsubscribing swap
// the whole list with one compare-and-swap, so handlers added from different threads never lose
// each other, and raising walks a snapshot, so a handler may unsubscribe while the event is raised.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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
        auto old = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*old);
            next->push_back({token, handler});
            if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return token;
        }
    }
    void Unsubscribe(Token token) {
        auto old = list_.load();
        for (;;) {
            auto next = std::make_shared<List>();
            for (const Entry& e : *old)
                if (e.token != token) next->push_back(e);
            if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    void Raise(const void* sender, const Args& args = {}) const {
        const auto snapshot = list_.load();
        for (const Entry& e : *snapshot) e.handler(sender, args);
    }
    bool Empty() const { return list_.load()->empty(); }
    size_t Count() const { return list_.load()->size(); }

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
    std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace Korvane::Api
