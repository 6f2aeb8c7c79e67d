#pragma once
// Tells a window procedure whether the event it just fired destroyed its
// object: a Watch taken before the event is dead once the object is gone.
#include <memory>

namespace fw {

class Liveness {
public:
    class Watch {
    public:
        bool Alive() const { return !token_.expired(); }

    private:
        friend class Liveness;
        explicit Watch(std::weak_ptr<char> token) : token_(std::move(token)) {}
        std::weak_ptr<char> token_;
    };

    Liveness() = default;
    Liveness(const Liveness&) = delete;
    Liveness& operator=(const Liveness&) = delete;

    Watch Take() const { return Watch(token_); }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

} // namespace fw
