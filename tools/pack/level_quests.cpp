// The quests of a level: one row per quest a villager gives, its fields from one table.
#include "level_fields.h"
#include "level_names.h"

#include "model/entity.h"

#include <algorithm>

namespace levelc {

namespace {

// One quest row being filled.
struct QuestFill {
    VariantBuild& v;
    const Definition& def;
    const std::string who; // quest 'name', for messages
    // Starts all zero, so a column that neither the defaults nor a field sets stays 0; fillQuest
    // relies on this to notice an absent count.
    Row row{};
    bool haveNeeds = false;
};

using QuestField = FieldHandler<QuestFill>;

// Shared by the three text fields: text() yields the number stored in the column, and the message
// subject is joined from both parts, as in "the title of quest 'wolves'".
void setText(QuestFill& f, const FieldRef& ref, int column, TextUse use, const std::string& what) {
    f.row[column] = static_cast<std::int16_t>(text(f.v, ref, use, what + f.who));
}

void titleField(QuestFill& f, const QuestField&, const FieldRef& ref) {
    setText(f, ref, col::Name, TextUse::QuestTitle, "the title of ");
}

void takeTextField(QuestFill& f, const QuestField&, const FieldRef& ref) {
    setText(f, ref, col::QuestTakeText, TextUse::Box, "the take text of ");
}

void doneTextField(QuestFill& f, const QuestField&, const FieldRef& ref) {
    setText(f, ref, col::QuestDoneText, TextUse::Box, "the done text of ");
}

void needsField(QuestFill& f, const QuestField& rule, const FieldRef& ref) {
    const std::string* item = nameValue(f.v, ref, quoted(rule));
    if (!item) return;
    const int p = prototype(f.v, *item, ref.where(), "what " + f.who + " needs", false);
    // Without a positive prototype row the column keeps the -1 from setQuestDefaults.
    if (p > 0) f.row[col::QuestRequiredItem] = static_cast<std::int16_t>(p);
    f.haveNeeds = true;
}

void afterField(QuestFill& f, const QuestField& rule, const FieldRef& ref) {
    int prior;
    const std::string* q = nameValue(f.v, ref, quoted(rule));
    // questId sets prior only when it returns true, so this early return also keeps an unset value
    // from being stored.
    if (!q || !questId(f.v, *q, ref.where(), prior)) return;
    if (*q == f.def.name) f.v.errors.add(ref.where(), f.who + " cannot come after itself");
    f.row[col::QuestPrerequisite] = static_cast<std::int16_t>(prior);
}

// A reward row of its own: when the inventory is full the reward itself is dropped.
void rewardItemField(QuestFill& f, const QuestField& rule, const FieldRef& ref) {
    const std::string* item = nameValue(f.v, ref, quoted(rule));
    if (!item) return;
    const int category = categoryOfEntity(f.v, *item, ref.where());
    if (category >= 0 && !isItemCategory(category)) {
        f.v.errors.add(ref.where(), "the reward of " + f.who + " must be an item");
        return;
    }
    // No message is added here for -1; the column then stays 0 and no row is allocated.
    if (category == -1) return;
    // The row number is needed at once for the quest's column, while the item's contents go
    // through queueFill under Role::Reward.
    const int reward = allocate(f.v, 1, ref.where(), "the reward of " + f.who);
    queueFill(f.v, reward, *item, ref.where(), Role::Reward, -1, 0, nullptr);
    f.row[col::QuestRewardItem] = static_cast<std::int16_t>(reward);
}

constexpr unsigned kQuest = 1;

// Every field a quest may have, in the order messages list them.
constexpr QuestField kQuestFields[] = {
    {"title", kQuest, titleField},
    {"needs", kQuest, needsField},
    // Taken from a stack the way an item finds its stack: one of fewer than 15.
    {"count", kQuest, numberField, col::QuestRequiredCount, 1, 14},
    {"after", kQuest, afterField},
    {"takeText", kQuest, takeTextField},
    {"doneText", kQuest, doneTextField},
    {"rewardItem", kQuest, rewardItemField},
    {"rewardMoney", kQuest, numberField, col::QuestRewardMoney, 0, kMaxMoney},
    {"unlocks", kQuest, numberField, col::QuestUnlocks, 1, kGameFinished, "'unlocks' (levels unlocked)"},
    {"requiredLevel", kQuest, numberField, col::QuestRequiredLevel, 0, 255},
    {"comment", kQuest},
};

// One kind for every quest row: the rules only ask that it is above 0.
int questKind(VariantBuild& v) {
    // The first non-scratch call appends the kind and remembers its index, taken before the push:
    // with 12 kinds present it is 12. Later calls reuse it.
    if (!v.scratch && v.questKind < 0) {
        v.questKind = static_cast<int>(v.kinds.size());
        v.kinds.push_back({kQuestCategory, -1, kFrameSheetRow, kFrameSheetRow, kFrameSheetRow});
    }
    // A scratch build adds no kind, so it may still hold a negative index here; it gets 0 instead.
    return std::max(v.questKind, 0);
}

// Must run before the fields are applied, since they overwrite some of these columns.
void setQuestDefaults(QuestFill& f, const Resolved& r, int owner) {
    Row& row = f.row;
    row[col::Kind] = static_cast<std::int16_t>(questKind(f.v));
    row[col::Action] = action::Idle;
    row[col::QuestRequiredItem] = -1;
    row[col::QuestLevel] = static_cast<std::int16_t>(f.v.settings.levelNumber);
    row[col::QuestOwner] = static_cast<std::int16_t>(owner);
    // Stays 0 if the lookup fails, because questId leaves its output alone then.
    int id = 0;
    questId(f.v, f.def.name, r.where, id);
    row[col::QuestId] = static_cast<std::int16_t>(id);
}

void applyQuestField(QuestFill& f, const std::string& key, const FieldRef& ref) {
    const QuestField* rule = findField<QuestFill>(kQuestFields, key);
    if (!rule) {
        f.v.errors.add(ref.where(), "unknown field '" + key + "' for a quest (known: " +
                                        knownFields<QuestFill>(kQuestFields, kQuest) + ")");
        return;
    }
    // "comment" has no handler: it is accepted as a known field and has no effect.
    if (rule->handle) rule->handle(f, *rule, ref);
}

} // namespace

// A scratch build goes through the same field handling and adds the same errors, but neither marks
// the quest as used nor stores its row.
void fillQuest(VariantBuild& v, int rowIndex, const Definition& def, int owner) {
    if (!v.scratch) v.usedQuests.insert(def.name);
    Resolved r;
    resolveDefinition(def, v.cls, v.errors, r);
    QuestFill f{v, def, "quest '" + def.name + "'"};
    setQuestDefaults(f, r, owner);
    for (const auto& [key, ref] : r.fields)
        applyQuestField(f, key, ref);
    // Done after the loop so that the order of "needs" and "count" does not matter. The lowest
    // count allowed is 1, so 0 means none was stored.
    if (f.haveNeeds && f.row[col::QuestRequiredCount] == 0) f.row[col::QuestRequiredCount] = 1;
    for (const char* needed : {"title", "takeText", "doneText"})
        if (!r.get(needed)) v.errors.add(r.where, f.who + " needs a '" + needed + "'");
    if (!v.scratch && rowIndex > 0) {
        // Handlers may allocate rows while this one is being filled, so the fields gather in f.row
        // and are copied in by index at the end. Row 0 is never written.
        v.rows[rowIndex] = f.row;
        v.origin[rowIndex] = {r.where, f.who};
    }
}

// On an unknown name this adds an error, returns false and leaves id unchanged.
bool questId(VariantBuild& v, const std::string& name, const Where& where, int& id) {
    auto it = v.defs.quests.index.find(name);
    if (it == v.defs.quests.index.end()) {
        v.errors.add(where, "unknown quest '" + name + "'");
        return false;
    }
    // Level 3 with index 1 gives 3 * 100 + 1 + 1 = 302. Levels keep separate ranges up to index
    // 99, which gives 400 there, while level 4 starts at 401. A quest whose index changes gets
    // another id.
    id = v.settings.levelNumber * 100 + static_cast<int>(it->second) + 1;
    return true;
}

} // namespace levelc
