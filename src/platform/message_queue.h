#pragma once
// The window thread's message queue: a fixed ring of messages, so that posting and taking a
// message never touches the heap. Like the handheld's queue it has a limit; a message posted to a
// full queue is refused. One slot is kept for the quit message, which always gets in.

#include "platform/platform.h"

#include <array>
#include <cstddef>

namespace platform {

class MessageQueue {
  public:
    static constexpr std::size_t kCapacity = 1024; // messages waiting at once, the quit message included

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    // Appends a message; false (nothing queued) when the queue is full.
    bool pushBack(const Message& m) {
        const std::size_t limit = m.message == WM_QUIT ? kCapacity : kCapacity - 1;
        if (count_ >= limit) return false;
        slots_[(head_ + count_) % kCapacity] = m;
        ++count_;
        return true;
    }
    // Puts a message back in front, where it was taken from.
    bool pushFront(const Message& m) {
        if (count_ >= kCapacity) return false;
        head_ = (head_ + kCapacity - 1) % kCapacity;
        slots_[head_] = m;
        ++count_;
        return true;
    }
    bool popFront(Message& out) {
        if (count_ == 0) return false;
        out = slots_[head_];
        head_ = (head_ + 1) % kCapacity;
        --count_;
        return true;
    }
    void clear() { head_ = count_ = 0; }

    // The i-th waiting message, 0 the next to be taken; i below size().
    Message& operator[](std::size_t i) { return slots_[(head_ + i) % kCapacity]; }
    const Message& operator[](std::size_t i) const { return slots_[(head_ + i) % kCapacity]; }
    Message& back() { return (*this)[count_ - 1]; }
    const Message& back() const { return (*this)[count_ - 1]; }

  private:
    std::array<Message, kCapacity> slots_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

} // namespace platform
