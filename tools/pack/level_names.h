#pragma once
// The names the level definitions use for categories, packed stats and hero classes.

#include <span>
#include <string>

namespace levelc {

struct NamedCode {
    const char* name;
    int code;
};

// Categories without rules of their own that the compiler gives a use.
constexpr int kProjectileCategory = 3; // the kinds of projectiles
constexpr int kQuestCategory = 4;      // the kind of quest rows

// The categories by name: "scenery", "weapon", "projectile" ...
extern const std::span<const NamedCode> kCategoryNames;
// The packed stats, by the names the game shows them with: "hp", "stl" ...
extern const std::span<const NamedCode> kStatNames;

// The code of a name, or -1.
int lookupCode(std::span<const NamedCode> table, const std::string& name, bool ignoreCase);
// "a, b, c": the names of a table, for messages.
std::string listNames(std::span<const NamedCode> table);
// The hero class of that name (kClassNames), or -1.
int classIndex(const std::string& name);

} // namespace levelc
