// The fields of an entity definition: one table lists every field with the groups of rows it
// applies to and the handler that reads it into the row.
#include "entity_fill.h"
#include "level_fields.h"
#include "level_names.h"

#include "model/entity.h"

#include <algorithm>

namespace levelc {

namespace {

// Checks the fields of one entity definition and writes them into its row of 16-bit columns.
// applyEntityField is the way in: it finds the key in kEntityFields, refuses it when the entity's
// group is not among the rule's groups, and calls the rule's handler. The handlers share the
// EntityFill: values go to f.row, messages to f.v.errors, and f.group and f.role say what is being
// filled. A few leave something in the fill instead of the row, such as quickItem, rawColumns and
// spawn, for use after the other fields.
const char* groupWhat(unsigned g) {
    if (g & kHero) return "the hero";
    if (g & kMonster) return "a monster";
    if (g & kVillager) return "a villager";
    if (g & kPortal) return "a portal";
    if (g & kScenery) return "scenery";
    if (g & kWeapon) return "a weapon";
    if (g & kCoins) return "coins";
    if (g & kItem) return "an item";
    if (g & kProjectile) return "a projectile";
    return "this kind";
}

using EntityField = FieldHandler<EntityFill>;

// For flags the rule's column holds a bit of the Flags column and not a column number. False
// counts as much as true: it clears the bit and leaves the others alone. With Flags 5 and bit 4,
// false gives 1 and true gives 5.
void flagField(EntityFill& f, const EntityField& rule, const FieldRef& ref) {
    bool on = false;
    if (!boolValue(f.v, ref, quoted(rule), on)) return;
    const auto bit = static_cast<std::int16_t>(rule.column);
    f.row[col::Flags] = static_cast<std::int16_t>(on ? f.row[col::Flags] | bit : f.row[col::Flags] & ~bit);
}

// A packed stat's base value.
void statField(EntityFill& f, const EntityField& rule, const FieldRef& ref) {
    // The field's own name is looked up as the stat, so one handler serves all the stat rows of
    // the table, and the code found is also the column to write.
    const int stat = lookupCode(kStatNames, rule.name, false);
    // HP and MP above the highest raisable base could never be brought to 0.
    const bool drains = stat == col::Hp || stat == col::Mp;
    setNumber(f, ref, stat, 0, drains ? kMaxRaisedBase : 255, quoted(rule) + " (a base value)");
}

// The hero starts at level 1 at the lowest, while other creatures may have 0.
void levelField(EntityFill& f, const EntityField& rule, const FieldRef& ref) {
    setNumber(f, ref, col::Level, f.group & kHero ? 1 : 0, 255, quoted(rule));
}

// The row holds only the number that text() returns for the string. The message phrase is put
// together from two parts, such as "the talk of " and f.who.
void setText(EntityFill& f, const FieldRef& ref, int column, TextUse use, const std::string& what) {
    f.row[column] = static_cast<std::int16_t>(text(f.v, ref, use, what + f.who));
}

// Names of items go in under a text use of their own, names of everything else under the general
// one.
void nameField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    setText(f, ref, col::Name, (f.group & kItem) ? TextUse::ItemName : TextUse::Name, "the name of ");
}

void talkField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    setText(f, ref, col::TalkText, TextUse::Box, "the talk of ");
}

void refusalField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    setText(f, ref, col::PortalRefusalText, TextUse::Box, "the refusal of ");
}

// A field naming the item of a row of its own: a monster's weapon, a portal's key.
void referToItem(EntityFill& f, const EntityField& rule, const FieldRef& ref, const char* role,
                 bool weaponOnly) {
    const std::string* item = nameValue(f.v, ref, quoted(rule));
    if (!item) return;
    const int p = prototype(f.v, *item, ref.where(), std::string("the ") + role + " of " + f.who, weaponOnly);
    // Only a row number above 0 counts as found. Otherwise the column keeps what it had.
    if (p > 0) f.row[rule.column] = static_cast<std::int16_t>(p);
}

// The last argument limits the choice to weapons, while a portal's key may be any item.
void weaponField(EntityFill& f, const EntityField& rule, const FieldRef& ref) {
    referToItem(f, rule, ref, "weapon", true);
}

void keyField(EntityFill& f, const EntityField& rule, const FieldRef& ref) {
    referToItem(f, rule, ref, "key", false);
}

// A block is a run of rows that follow each other, so the entity's row needs only the first row
// and the size.
void setBlock(EntityFill& f, int firstColumn, int sizeColumn, int first, const FieldRef& list) {
    f.row[firstColumn] = static_cast<std::int16_t>(first);
    f.row[sizeColumn] = blockSize(first, list);
}

void lootField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    setBlock(f, col::FirstLootTemplate, col::LootTemplateCount, lootBlock(f.v, f.r.name, ref), ref);
    // Asks the definition and not the row, so the outcome does not depend on which of the two
    // fields is handled first. When 'dropChance' is there, its own handler sets both columns.
    if (!f.r.get("dropChance")) {
        f.row[col::DropRange] = 1; // always: a roll below 1 is 0, never below the threshold 0
        f.row[col::DropThreshold] = 0;
    }
}

void dropChanceField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    std::int64_t chance;
    if (!intValue(f.v, ref, 0, 100, "'dropChance' (percent)", chance)) return;
    f.row[col::DropRange] = 100;
    // The loot drops when the roll is not below the threshold. A chance of 30 gives threshold 70,
    // so the rolls 70 to 99 drop, 30 of 100. Chance 0 gives 100, which no roll reaches, and 100
    // gives 0, which every roll does.
    f.row[col::DropThreshold] = static_cast<std::int16_t>(100 - chance);
}

void stockField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    const int first = itemList(f.v, ref, Role::Stock, f.rowIndex, 255, "the stock of " + f.who);
    setBlock(f, col::FirstShopRow, col::ShopSize, first, ref);
}

void shotsField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    const int first = shotBlock(f.v, f.r.name, ref);
    // Remembered beside the row, and true only when the block got a real first row.
    f.haveShots = first > 0;
    setBlock(f, col::FirstShotTemplate, col::ShotTemplateCount, first, ref);
}

void shotItemField(EntityFill& f, const EntityField& rule, const FieldRef& ref) {
    flagField(f, rule, ref);
    // Read back from the row and not from the field, so it agrees with the flag even when the
    // value was no boolean and flagField changed nothing.
    f.shotItem = (f.row[col::Flags] & flag::ShotItem) != 0;
}

// ---- the hero's inventory ------------------------------------------------------------------------

bool inventoryFits(EntityFill& f, const FieldRef& ref) {
    // A scratch fill is turned away without a message, as it is no mistake in the definition. Any
    // other role that is not the player's gets an error.
    if (f.role != Role::Player) {
        if (f.role != Role::Scratch) f.v.errors.add(ref.where(), "'inventory' belongs to the player");
        return false;
    }
    if (!ref.value->isArray()) {
        f.v.errors.add(ref.where(), "'inventory' must be a list of names");
        return false;
    }
    const int slots = f.v.settings.inventorySlots;
    if (static_cast<int>(ref.value->items.size()) > slots) {
        f.v.errors.add(ref.where(), "the inventory holds " + std::to_string(ref.value->items.size()) +
                                        " items; the hero has " + std::to_string(slots) + " slots");
        return false;
    }
    return true;
}

// The item an inventory entry names and how many of it ("" and 0 when it says none).
void inventoryEntry(const JsonValue& e, std::string& name, int& count) {
    const JsonValue* item = e.find("item");
    // An entry is either a plain name or an object with an 'item' that is a string.
    name = e.isString() ? e.text : item && item->isString() ? item->text : "";
    count = 0;
    if (e.isObject())
        if (const JsonValue* c = e.find("count"); c && c->isNumber() && c->integral)
            count = static_cast<int>(std::clamp<std::int64_t>(c->integer, 1, kMaxStackStart));
}

void inventoryField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    if (!inventoryFits(f, ref)) return;
    VariantBuild& v = f.v;
    // The slots exist already; the listed items fill them from the first on, so the list is only
    // checked here.
    const bool wasScratch = v.scratch;
    // In scratch mode itemList checks the entries and gives back their names without making new
    // rows. The old mode is put back right after it, because the test below and the caller depend
    // on it.
    v.scratch = true;
    itemList(v, ref, Role::Inventory, 0, v.settings.inventorySlots, "the inventory", &f.inventoryNames);
    v.scratch = wasScratch;
    f.inventoryStart = v.inventoryFirst;
    // A build that was scratch from the start stops here, with the names and the first slot
    // recorded but nothing queued.
    if (v.scratch) return;
    int slot = v.inventoryFirst;
    for (const JsonValue& e : ref.value->items) {
        std::string name;
        int count;
        inventoryEntry(e, name, count);
        // Only names that came back from itemList are queued. The slot moves on either way, so
        // each entry keeps the place it has in the list: with first slot 20 and a bad second entry
        // of three, slots 20 and 22 are filled.
        if (std::find(f.inventoryNames.begin(), f.inventoryNames.end(), name) != f.inventoryNames.end())
            queueFill(v, slot, name, FieldRef{&e, ref.file}.where(), Role::Inventory, f.rowIndex, count,
                      nullptr);
        ++slot;
    }
}

// Keeps the address of the caller's FieldRef, which therefore has to live until the quick item is
// worked out.
void quickItemField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    f.quickItem = &ref; // once the inventory is read
}

// ---- a villager's quests ---------------------------------------------------------------------------

// The quest an entry names, given by this villager alone; null after saying why not.
const Definition* givenQuest(EntityFill& f, const FieldRef& ref) {
    VariantBuild& v = f.v;
    const std::string* name = nameValue(v, ref, "a quest");
    if (!name) return nullptr;
    const Definition* def = v.defs.quests.find(*name);
    if (!def) {
        v.errors.add(ref.where(), "unknown quest '" + *name + "'");
        return nullptr;
    }
    // Returns before the giver is recorded, so a trial run does not claim the quest.
    if (v.scratch) return def;
    // Givers are told apart by their row, so the villager who already has the quest is let through
    // and another one is refused.
    if (auto g = v.questGiver.find(*name); g != v.questGiver.end() && g->second != f.rowIndex) {
        v.errors.add(ref.where(), "quest '" + *name + "' is given by two villagers; a quest has one giver");
        return nullptr;
    }
    v.questGiver[*name] = f.rowIndex;
    return def;
}

void questsField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    if (!ref.value->isArray()) {
        f.v.errors.add(ref.where(), "'quests' must be a list of quest names");
        return;
    }
    // The good quests are collected first because the row stores just a first row and a count, so
    // they need one block without gaps. A bad entry has been reported by then and takes no row.
    std::vector<const Definition*> quests;
    for (const JsonValue& q : ref.value->items)
        if (const Definition* def = givenQuest(f, FieldRef{&q, ref.file})) quests.push_back(def);
    // With nothing to place, both quest columns keep their values.
    if (f.v.scratch || quests.empty()) return;
    const int first = allocate(f.v, static_cast<int>(quests.size()), ref.where(), "the quests of " + f.who);
    for (std::size_t i = 0; i < quests.size(); ++i)
        fillQuest(f.v, first + static_cast<int>(i), *quests[i], f.rowIndex);
    f.row[col::FirstQuestTemplate] = static_cast<std::int16_t>(first);
    f.row[col::QuestTemplateCount] = static_cast<std::int16_t>(quests.size());
}

// ---- effects ----------------------------------------------------------------------------------------

struct EffectPair {
    // The pointers lead into the parsed JSON, so a pair is good only as long as that is.
    const std::string* stat;
    Where where;
    const JsonValue* amount;
};

// {"hp": 20, "str": 2} or [["hp", 20], ...]; false when it is neither.
bool effectPairs(EntityFill& f, const FieldRef& ref, std::vector<EffectPair>& pairs) {
    // Both forms end up as the same pairs. Each carries the line of its own value, so that a later
    // message points at the effect and not at the whole field.
    if (ref.value->isObject()) {
        for (const auto& [k, v] : ref.value->members)
            pairs.push_back({&k, {*ref.file, v.line}, &v});
        return true;
    }
    if (!ref.value->isArray()) {
        f.v.errors.add(ref.where(), "'effects' must be an object of stat: amount");
        return false;
    }
    for (const JsonValue& p : ref.value->items) {
        if (!p.isArray() || p.items.size() != 2 || !p.items[0].isString()) {
            f.v.errors.add(FieldRef{&p, ref.file}.where(), "an effect is [\"stat\", amount]");
            // A malformed pair is dropped and the rest still read, so one pass reports all of
            // them. It no longer counts towards the limit of three.
            continue;
        }
        pairs.push_back({&p.items[0].text, {*ref.file, p.line}, &p.items[1]});
    }
    return true;
}

// At most three pairs, in order.
void effectsField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    std::vector<EffectPair> pairs;
    if (!effectPairs(f, ref, pairs)) return;
    // Too many effects are refused as a whole; the first three are not kept.
    if (pairs.size() > 3) {
        f.v.errors.add(ref.where(), "at most three effects fit an item or projectile");
        return;
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::string& stat = *pairs[i].stat;
        const int column = lookupCode(kStatNames, stat, true);
        if (column < 0) {
            f.v.errors.add(pairs[i].where,
                           "unknown stat '" + stat + "' (known: " + listNames(kStatNames) + ")");
            continue;
        }
        std::int64_t amount;
        if (!intValue(f.v, FieldRef{pairs[i].amount, ref.file}, -32768, 32767, "the amount of '" + stat + "'",
                      amount))
            continue;
        // Effect i has two fixed columns, one for the stat and one for the amount. A pair that
        // failed above leaves its own two untouched and the later ones do not move up: with a bad
        // second effect, the first and third are written.
        f.row[kEffectPairs[i][0]] = static_cast<std::int16_t>(column);
        f.row[kEffectPairs[i][1]] = static_cast<std::int16_t>(amount);
    }
}

// ---- items and portals --------------------------------------------------------------------------------

void requiredClassField(EntityFill& f, const EntityField& rule, const FieldRef& ref) {
    const std::string* c = nameValue(f.v, ref, quoted(rule));
    if (!c) return;
    const int k = classIndex(*c); // "any": -1
    // The lookup gives -1 both for "any" and for a name it does not know, so the name itself
    // decides. For "any" that -1 is what the row gets.
    if (k < 0 && *c != "any")
        f.v.errors.add(ref.where(),
                       "unknown class '" + *c + "' (warrior, rogue, huntress, enchantress or any)");
    else
        f.row[col::RequiredClass] = static_cast<std::int16_t>(k);
}

void damageField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    const JsonValue& v = *ref.value;
    if (!v.isArray() || v.items.size() != 2) {
        f.v.errors.add(ref.where(), "'damage' is [lowest, highest]");
        return;
    }
    std::int64_t lowest = 0, highest = 0;
    if (!intValue(f.v, FieldRef{&v.items[0], ref.file}, 0, 32767, "the lowest damage", lowest) ||
        !intValue(f.v, FieldRef{&v.items[1], ref.file}, 0, 32767, "the highest damage", highest))
        return;
    // Equal numbers are allowed, for a weapon whose damage does not vary.
    if (lowest > highest) f.v.errors.add(ref.where(), "the lowest damage is above the highest");
    f.row[col::MinDamage] = static_cast<std::int16_t>(lowest);
    f.row[col::MaxDamage] = static_cast<std::int16_t>(highest);
}

// The one object of the map that a Tiled object reference or a name gives; null after saying why.
const MapObject* objectNamedBy(EntityFill& f, const FieldRef& ref) {
    const JsonValue& v = *ref.value;
    const TiledMap& map = f.v.map;
    const MapObject* target = nullptr;
    int matches = 0;
    // Goes through all the objects even after a match, because names in a map may repeat and an
    // ambiguous one has to be refused. A number is compared with the object's id, a string with
    // its name.
    for (const MapObject& o : map.objects)
        if ((v.isNumber() && o.id == v.integer) || (v.isString() && o.name == v.text)) {
            target = &o;
            ++matches;
        }
    if (!target) {
        f.v.errors.add(ref.where(), "'to' names no object of the map " + map.path);
        return nullptr;
    }
    if (matches > 1) {
        f.v.errors.add(ref.where(), "'to' names " + std::to_string(matches) +
                                        " objects of the map; give one a name of its own");
        return nullptr;
    }
    return target;
}

// Where a portal leads: another object of the map, or a tile [x, y]; false when it is wrong.
bool destinationTile(EntityFill& f, const FieldRef& ref, int& tx, int& ty) {
    const JsonValue& v = *ref.value;
    if (v.isArray() && v.items.size() == 2) {
        std::int64_t x, y;
        // Tiles count from 0, so a map 9 cells wide takes x from 0 to 8.
        if (!intValue(f.v, FieldRef{&v.items[0], ref.file}, 0, f.v.map.width - 1, "the destination's x", x) ||
            !intValue(f.v, FieldRef{&v.items[1], ref.file}, 0, f.v.map.height - 1, "the destination's y", y))
            return false;
        tx = static_cast<int>(x);
        ty = static_cast<int>(y);
        return true;
    }
    // An empty string is refused here because it would match every object without a name.
    // Fractional numbers are refused too, so the id comparison sees whole ones only.
    if (!(v.isNumber() && v.integral) && !(v.isString() && !v.text.empty())) {
        f.v.errors.add(ref.where(), "'to' must be an object of the map or a tile [x, y]");
        return false;
    }
    const MapObject* target = objectNamedBy(f, ref);
    if (!target) return false;
    tx = target->cellX;
    ty = target->cellY;
    return true;
}

void destinationField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    int tx, ty;
    // The order matters: tx has a value only once destinationTile has returned true. A target with
    // a negative cell x leaves the portal's columns alone.
    if (!destinationTile(f, ref, tx, ty) || tx < 0) return;
    f.row[col::PortalDestX] = static_cast<std::int16_t>(tx);
    f.row[col::PortalDestY] = static_cast<std::int16_t>(ty);
}

void needsQuestField(EntityFill& f, const EntityField& rule, const FieldRef& ref) {
    int id;
    // The number is stored only when questId succeeds, as id is not set before that.
    if (const std::string* q = nameValue(f.v, ref, quoted(rule)); q && questId(f.v, *q, ref.where(), id))
        f.row[col::PortalRequiredQuest] = static_cast<std::int16_t>(id);
}

// Goes into the fill and not into a column of the row.
void spawnField(EntityFill& f, const EntityField& rule, const FieldRef& ref) {
    boolValue(f.v, ref, quoted(rule), f.spawn);
}

// Homing has a column of its own holding 1 or 0, unlike the yes-or-no fields that share the Flags
// bits.
void homingField(EntityFill& f, const EntityField& rule, const FieldRef& ref) {
    bool on = false;
    if (boolValue(f.v, ref, quoted(rule), on)) f.row[col::ShotHoming] = on ? 1 : 0;
}

void rawColumnsField(EntityFill& f, const EntityField&, const FieldRef& ref) {
    // Like quickItem, this points at the caller's FieldRef, which must stay alive until then.
    f.rawColumns = &ref; // last, over what every other field set
}

// Every field an entity may have, in the order messages list them.
constexpr EntityField kEntityFields[] = {
    {"kind", kAll},
    {"name", kNamed, nameField},
    {"showName", kNamed & ~kHero, flagField, flag::NameShown},
    {"facing", kFacing, numberField, col::Facing, 0, 359, "'facing' (degrees, 0 east, 90 north)"},
    {"hp", kCreature, statField},
    {"stl", kCreature, statField},
    {"mp", kCreature, statField},
    {"str", kCreature, statField},
    {"dex", kCreature, statField},
    {"def", kCreature, statField},
    {"spd", kCreature | kProjectile, statField},
    {"level", kCreature, levelField},
    {"xp", kHero, numberField, col::Xp, 0, 32767},
    {"money", kHero, numberField, col::Money, 0, kMaxMoney},
    {"points", kHero, numberField, col::StatPoints, 0, 32767},
    {"inventory", kHero, inventoryField},
    {"quickItem", kHero, quickItemField},
    {"weapon", kMonster, weaponField, col::Weapon},
    {"loot", kMonster, lootField},
    {"dropChance", kMonster, dropChanceField},
    {"talk", kVillager, talkField},
    {"stock", kVillager, stockField},
    {"quests", kVillager, questsField},
    {"travelNeeds", kVillager | kPortal, numberField, col::TravelUnlockNeeded, 1, kMaxLevelNumber,
     "'travelNeeds' (levels unlocked)"},
    {"travelTo", kVillager | kPortal, numberField, col::TravelDestination, 0, kMaxLevelNumber,
     "'travelTo' (a level number, 0 for this one)"},
    {"effects", kItem | kProjectile, effectsField},
    {"price", kItem, numberField, col::Price, 0, 32767 / 3, "'price' (a purchase costs three times it)"},
    {"count", kItem, numberField, col::Count, 1, kMaxStackStart},
    {"requiredLevel", kItem, numberField, col::RequiredLevel, 0, 255},
    {"requiredClass", kItem, requiredClassField},
    {"notUsable", kItem, flagField, flag::NotUsable},
    {"startingGear", kItem, flagField, flag::StartingGear},
    {"damage", kWeapon, damageField},
    {"delay", kWeapon, numberField, col::AttackDelay, 1, 32767, "'delay' (clock units between attacks)"},
    {"shots", kWeapon, shotsField},
    {"shotItem", kWeapon, shotItemField, flag::ShotItem},
    {"amount", kCoins, numberField, col::Coins, 1, kMaxMoney},
    {"key", kPortal, keyField, col::PortalKeyItem},
    {"to", kPortal, destinationField},
    {"refusal", kPortal, refusalField},
    {"needsQuest", kPortal, needsQuestField},
    {"spawn", kPortal, spawnField},
    {"lifetime", kProjectile, numberField, col::ShotLifetime, 1, 32767, "'lifetime' (clock units)"},
    {"homing", kProjectile, homingField},
    {"repeat", kProjectile, numberField, col::ShotRepeat, 0, 32767, "'repeat' (clock units)"},
    {"mpCost", kProjectile, numberField, col::ShotMpCost, 0, 255},
    {"angle", kProjectile, numberField, col::ShotDirection, 0, 359,
     "'angle' (degrees added to the shooter's facing)"},
    {"hitsShooter", kProjectile, flagField, flag::TargetsShooter},
    {"columns", kAll, rawColumnsField},
    {"as", kAll},
    {"comment", kAll},
};

} // namespace

// Handles one field of the definition; a refused field is reported and changes nothing in the row.
void applyEntityField(EntityFill& f, const std::string& key, const FieldRef& ref) {
    const EntityField* rule = findField<EntityFill>(kEntityFields, key);
    // One shared bit is enough for a rule to apply. The null test comes first, so an unknown key
    // never reaches the groups.
    if (!rule || !(rule->groups & f.group)) {
        // Tells a field that exists but belongs to other kinds from one that does not exist at
        // all, and lists only the fields that fit this group.
        f.v.errors.add(ref.where(),
                       (rule ? "'" + key + "' does not apply to " : "unknown field '" + key + "' for ") +
                           groupWhat(f.group) +
                           " (known: " + knownFields<EntityFill>(kEntityFields, f.group) + ")");
        return;
    }
    // 'kind', 'as' and 'comment' have no handler: they stand in the table so that they are not
    // reported as unknown, and nothing is done with them here.
    if (rule->handle) rule->handle(f, *rule, ref);
}

} // namespace levelc
