/*
 * Composes and times the single notification held in the world. The text helpers fill the shared
 * messageBuffer and pass it to notify, which stamps the start from the clock; expireNotification
 * later measures against that stamp through clockSince. Composing another text overwrites one
 * still showing from the buffer.
 */
#include "rules/notify.h"

#include "model/text.h"

std::int16_t clockSince(const GameWorld& world, std::int16_t stamp) {
    // At clock 50, a stamp of 30 gives 20, while a later stamp of 900 gives 50.
    return static_cast<std::int16_t>(world.clock - (stamp > world.clock ? 0 : stamp));
}

void notify(GameWorld& world, const char16_t* text, std::int16_t duration, std::int16_t style) {
    world.message = text;
    world.messageStyle = style;
    world.messageDuration = duration;
    world.messageStart = world.clock;
}

void notifyText(GameWorld& world, int number, std::int16_t duration, std::int16_t style) {
    loadText(world, number, world.messageBuffer);
    notify(world, world.messageBuffer, duration, style);
}

void loadTextOr(const GameWorld& world, int number, char16_t* buffer, std::int32_t capacity,
                const char16_t* fallback) {
    // A result of 0 takes the fallback too, not just a negative one.
    if (loadText(world, number, buffer, capacity) <= 0) textCopy(buffer, capacity, fallback);
}

void notifyTextOr(GameWorld& world, int number, const char16_t* fallback, std::int16_t duration,
                  std::int16_t style) {
    loadTextOr(world, number, world.messageBuffer, kMessageBufferCapacity, fallback);
    notify(world, world.messageBuffer, duration, style);
}

void notifyTextAndNumber(GameWorld& world, int number, const char16_t* fallback, std::int32_t value,
                         std::int16_t duration, std::int16_t style) {
    char16_t digits[12];
    loadTextOr(world, number, world.messageBuffer, kMessageBufferCapacity, fallback);
    // No separator is added here, so the text must bring its own trailing space.
    textAppend(world.messageBuffer, formatNumber(world, value, digits));
    notify(world, world.messageBuffer, duration, style);
}

void expireNotification(GameWorld& world) {
    if (!world.message) return;
    // Reaching the duration is enough: 20 units begun at 100 end at 120.
    if (clockSince(world, world.messageStart) >= world.messageDuration) world.message = nullptr;
}

void showText(GameWorld& world, const char16_t* text) {
    world.textBox = text;
}
