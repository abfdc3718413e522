#include "rules/notify.h"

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

void expireNotification(GameWorld& world) {
    if (!world.message) return;
    auto shown = static_cast<std::int16_t>(world.clock - world.messageStart);
    if (shown >= world.messageDuration) world.message = nullptr;
}

void showText(GameWorld& world, const char16_t* text) { world.textBox = text; }
