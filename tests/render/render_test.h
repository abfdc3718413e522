#pragma once
// Shared pieces of the screen tests: a fixture holding a drawable application and small builders.

#include "model/game_world.h"
#include "model/menu.h"
#include "model/text.h"
#include "support/app_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace render_test {

using qmtest::Rgba;

constexpr Rgba kGrey{77, 77, 77, 255}; // what the buffer holds before a draw, to see what changed
constexpr Rgba kCyan{0, 255, 255, 255};

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override { f.fill(kGrey); }
    qmtest::AppFixture f;
};

// A menu of the given texts (title first), each in a buffer of 35 characters.
inline Menu makeMenu(std::initializer_list<const char16_t*> texts) {
    Menu menu;
    menu.allocate(std::vector<std::int32_t>(texts.size(), 35));
    std::int32_t i = 0;
    for (const char16_t* t : texts)
        setMenuText(menu, i++, t);
    return menu;
}

// Pixels of that colour in a row from x on, until the first other pixel.
inline std::int32_t runLength(qmtest::AppFixture& f, std::int32_t x, std::int32_t y, Rgba colour) {
    std::int32_t n = 0;
    while (x + n < f.buffer().width() && f.pixel(x + n, y) == colour)
        ++n;
    return n;
}

} // namespace render_test
