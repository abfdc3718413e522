/*
 * Keeps entity positions and the map's occupant registry in agreement while creatures are placed,
 * stepped and animated. Cell lookups pass through one bounds-checked accessor, and the placement
 * and stepping code relies on their "nothing there" results. A move releases the old cell while
 * the row still holds its old coordinates, then stores the new ones and claims the cell under
 * them. Stepping also drives the action, and a change of action restarts the frame counter that
 * the animation code advances against the world clock.
 */
#include "rules/movement.h"

#include "model/entity.h"
#include "rules/notify.h"

namespace {

// Each cell takes two values in its map row, the tile type and then the occupant, so column 3
// starts at index 6. Callers must test for null, the answer for a cell off the map.
std::int16_t* cellValues(const GameWorld& world, std::int32_t tx, std::int32_t ty) {
    return insideMap(world, tx, ty) ? world.mapCells[ty] + 2 * tx : nullptr;
}

std::int32_t sign(std::int32_t v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

} // namespace

// ---- cells ------------------------------------------------------------------------------------------

bool insideMap(const GameWorld& world, std::int32_t tx, std::int32_t ty) {
    // A missing cell table counts as off the map, so callers need no separate null check before
    // indexing it.
    return world.mapCells && tx >= 0 && ty >= 0 && tx < world.mapWidth && ty < world.mapHeight;
}

// With 240 units a tile, 500 units give tile 2. Values from -239 to -1 give tile 0, so a caller
// that cares must test the sign first.
std::int32_t tileOf(const GameWorld& world, std::int32_t units) {
    return world.unitsPerTile > 0 ? units / world.unitsPerTile : -1;
}

std::int16_t cellOccupant(const GameWorld& world, std::int32_t tx, std::int32_t ty) {
    const std::int16_t* cell = cellValues(world, tx, ty);
    return cell ? cell[1] : std::int16_t(-1);
}

bool cellPassable(const GameWorld& world, std::int32_t tx, std::int32_t ty) {
    const std::int16_t* cell = cellValues(world, tx, ty);
    // The type number comes from level data, so it is range-checked before it indexes the tile
    // type table.
    if (!cell || !world.tileTypes || cell[0] < 0 || cell[0] >= world.tileTypeCount) return false;
    return world.tileTypes[cell[0]][tileCol::Passable] == 1;
}

std::int16_t cellSpeedBonus(const GameWorld& world, std::int32_t tx, std::int32_t ty) {
    const std::int16_t* cell = cellValues(world, tx, ty);
    if (!cell || !world.tileTypes || cell[0] < 0 || cell[0] >= world.tileTypeCount) return 0;
    return world.tileTypes[cell[0]][tileCol::SpeedBonus];
}

std::int32_t cellUnder(const GameWorld& world, std::int32_t x, std::int32_t y) {
    // A negative coordinate would truncate into column or row 0; it is off the map.
    if (x < 0 || y < 0) return kNoCell;
    std::int32_t tx = tileOf(world, x), ty = tileOf(world, y);
    return insideMap(world, tx, ty) ? packCell(tx, ty) : kNoCell;
}

// On a map 10 wide, tx 0 searches columns 0 to 1 and tx 9 searches 8 to 9. A centre off the map is
// allowed: tx 10 gives 9 to 10, and insideMap skips column 10.
std::int32_t findFreeCell(const GameWorld& world, std::int32_t tx, std::int32_t ty) {
    std::int32_t left = tx - 1 < 0 ? 0 : tx - 1;
    std::int32_t right = tx + 1 >= world.mapWidth ? tx : tx + 1;
    std::int32_t top = ty - 1 < 0 ? 0 : ty - 1;
    std::int32_t bottom = ty + 1 >= world.mapHeight ? ty : ty + 1;
    for (std::int32_t y = top; y <= bottom; ++y)
        for (std::int32_t x = left; x <= right; ++x)
            if (insideMap(world, x, y) && cellOccupant(world, x, y) == -1 && cellPassable(world, x, y))
                return packCell(x, y);
    return kNoCell;
}

// ---- placement --------------------------------------------------------------------------------------

void leaveCell(GameWorld& world, std::int16_t row) {
    if (!isEntityRow(world, row)) return;
    std::int32_t cell = cellUnder(world, world.entities[row][col::X], world.entities[row][col::Y]);
    if (cell == kNoCell) return;
    // A row already taken off the map keeps its old position, where another row may stand by now.
    // Only the row's own registration is cleared.
    std::int16_t& occupant = world.mapCells[cellY(cell)][2 * cellX(cell) + 1];
    if (occupant == row) occupant = -1;
}

void placeAt(GameWorld& world, std::int16_t row, std::int32_t x, std::int32_t y) {
    if (!isEntityRow(world, row)) return;
    // Must come before the coordinates change, because leaveCell finds the old cell from the
    // stored position.
    leaveCell(world, row);
    world.entities[row][col::X] = static_cast<std::int16_t>(x);
    world.entities[row][col::Y] = static_cast<std::int16_t>(y);
    // Looks up the cell from the stored, narrowed values, so the registry matches what a later
    // leaveCell will compute.
    std::int32_t cell = cellUnder(world, world.entities[row][col::X], world.entities[row][col::Y]);
    if (cell != kNoCell) world.mapCells[cellY(cell)][2 * cellX(cell) + 1] = row;
}

bool placeOnTile(GameWorld& world, std::int16_t row, std::int32_t tx, std::int32_t ty) {
    if (!isEntityRow(world, row)) return false;
    std::int16_t occupant = cellOccupant(world, tx, ty);
    // A row standing on its own tile doesn't count as taken, which lets it be centred again in
    // place.
    bool taken = occupant != -1 && occupant != row;
    if (taken || !insideMap(world, tx, ty)) {
        std::int32_t free = findFreeCell(world, tx, ty);
        // Overwriting the occupant would leave it in the table but on no cell: never found, drawn
        // or updated again. With nowhere else to go, both rows stay as they are.
        if (free == kNoCell) return false;
        tx = cellX(free);
        ty = cellY(free);
    }
    // Tile 3 at 240 units a tile gives 3 * 240 + 120 = 840.
    std::int32_t half = world.unitsPerTile / 2;
    placeAt(world, row, tx * world.unitsPerTile + half, ty * world.unitsPerTile + half);
    return true;
}

bool placeOnTile(GameWorld& world, std::int16_t row, std::int32_t cell) {
    // Stopped before unpacking, since kNoCell would come apart as column 65535, row -1.
    if (cell == kNoCell) return false;
    return placeOnTile(world, row, cellX(cell), cellY(cell));
}

void snapToTile(GameWorld& world) {
    std::int16_t hero = world.playerRow;
    if (!isEntityRow(world, hero)) return;
    placeOnTile(world, hero, tileOf(world, world.entities[hero][col::X]),
                tileOf(world, world.entities[hero][col::Y]));
}

// ---- actions and animation --------------------------------------------------------------------------

void setAction(GameWorld& world, std::int16_t row, std::int16_t action) {
    if (!isEntityRow(world, row)) return;
    std::int16_t* r = world.entities[row];
    // Callers may set the same action on every update; without this return the frame would go back
    // to 0 each time and the animation would never advance.
    if (r[col::Action] == action) return;
    r[col::Action] = action;
    r[col::Frame] = 0;
    r[col::FrameClock] = world.clock;
}

std::int16_t sheetFrames(const GameWorld& world, std::int16_t row, std::int16_t action) {
    // The action doubles as a column index into the kinds table, so anything outside the sheet
    // columns is turned away here.
    if (!isEntityRow(world, row) || action < action::Idle || action > action::Attacking) return 0;
    std::int16_t kind = world.entities[row][col::Kind];
    if (!world.kinds || kind < 0 || kind >= world.kindCount) return 0;
    // Kinds columns 2, 3 and 4 name the sheets of actions 2, 3 and 4.
    std::int16_t sheet = world.kinds[kind][action];
    if (!world.animations || sheet < 0 || sheet >= world.animationCount) return 0;
    return world.animations[sheet][sheetCol::FrameCount];
}

std::int16_t frameDelay(const GameWorld& world, std::int16_t row) {
    if (!isEntityRow(world, row)) return 1;
    std::int32_t delay = 1;
    switch (world.entities[row][col::Action]) {
    case action::Idle:
        delay = 6;
        break;
    case action::Moving: {
        // The creature's own speed: terrain bonuses do not hurry the animation.
        std::int32_t speed = statValue(world, row, col::Speed);
        // Speed 4 gives 10 / 4 = 2. Speed 20 gives 0, which the clamp below raises to 1.
        delay = speed > 0 ? 10 / speed : 1;
        break;
    }
    case action::Attacking:
        delay = row == world.playerRow ? 2 : 3;
        break;
    default:
        break;
    }
    return static_cast<std::int16_t>(delay < 1 ? 1 : delay > 10 ? 10 : delay);
}

void animate(GameWorld& world, std::int16_t row) {
    if (!isEntityRow(world, row)) return;
    std::int16_t* r = world.entities[row];
    // The comparison is strict: an idle row with a delay of 6 changes frame once 7 units have
    // passed.
    if (clockSince(world, r[col::FrameClock]) <= frameDelay(world, row)) return;
    std::int16_t frames = sheetFrames(world, row, r[col::Action]);
    // A sheet without frames (or an action without a sheet) holds frame 0 instead of dividing by 0.
    r[col::Frame] = frames > 0 ? static_cast<std::int16_t>((r[col::Frame] + 1) % frames) : std::int16_t(0);
    r[col::FrameClock] = world.clock;
}

void settleHero(GameWorld& world) {
    if (!isEntityRow(world, world.playerRow)) return;
    std::int16_t* h = world.entities[world.playerRow];
    h[col::Action] = action::Idle; // set directly: the animation keeps its frame
    h[col::Facing] = 0;
    h[col::Target] = -1;
    h[col::LastAttack] = 0;
    world.autoAttack = 0;
}

// ---- stepping ---------------------------------------------------------------------------------------

bool step(GameWorld& world, std::int16_t row, std::int32_t dx, std::int32_t dy, std::int16_t* blockedBy) {
    if (blockedBy) *blockedBy = -1;
    if (!isEntityRow(world, row)) return false;
    dx = sign(dx);
    dy = sign(dy);
    std::int16_t* r = world.entities[row];
    std::int32_t x = r[col::X], y = r[col::Y];
    std::int32_t speed = statValue(world, row, col::Speed);
    // Tested before the tile bonus is added, so a bonus can't set a frozen row moving.
    if (speed == 0) return false; // frozen: not even the facing changes
    std::int32_t here = cellUnder(world, x, y);
    if (here != kNoCell) speed += cellSpeedBonus(world, cellX(here), cellY(here));
    auto mx = static_cast<std::int16_t>(speed * dx);
    auto my = static_cast<std::int16_t>(speed * dy);
    if (dx == 0 && dy == 0) {
        setAction(world, row, action::Idle);
        return false;
    }
    // Offsets of -1 to 1 become indices 0 to 2. The row turns before the checks below, so a
    // blocked creature still faces the way it tried to go.
    r[col::Facing] = world.facingAngles[dx + 1][dy + 1];

    std::int32_t nx = x + mx, ny = y + my;
    if (nx >= world.mapWidthUnits || nx <= 0 || ny >= world.mapHeightUnits || ny <= 0) {
        setAction(world, row, action::Idle);
        return false;
    }

    // What lies a few pixels ahead of the new position decides; the cell entered is only checked
    // for an occupant.
    std::int32_t probe = kProbePixels * world.unitsPerPixel;
    // At x 190 with speed 12 heading east, the probe of 8 pixels at 5 units each reaches 190 + 12
    // + 40 = 242, tile 1, while the new position 202 is still in tile 0.
    std::int32_t px = tileOf(world, x + mx + probe * dx), py = tileOf(world, y + my + probe * dy);
    if (!cellPassable(world, px, py)) {
        setAction(world, row, action::Idle);
        return false;
    }
    // Whoever stands ahead, or in the cell to be entered, stops the step.
    auto blocks = [&](std::int16_t occupant) {
        if (occupant == -1 || occupant == row) return false;
        setAction(world, row, action::Idle);
        if (blockedBy) *blockedBy = occupant;
        return true;
    };
    // The probed cell is asked first, so blockedBy names its occupant even if the entered cell is
    // taken too.
    if (blocks(cellOccupant(world, px, py))) return false;
    std::int32_t target = cellUnder(world, nx, ny);
    // On a diagonal the two cells can differ: from (230, 195) at speed 12 the probe lands in tile
    // (1, 1) but the row enters (1, 0). A target of kNoCell unpacks to row -1, which has no
    // occupant.
    if (blocks(cellOccupant(world, cellX(target), cellY(target)))) return false;

    // Every refusal has returned by now, so a refused step leaves position and registry untouched.
    // The old cell is released before X and Y are overwritten, as in placeAt.
    leaveCell(world, row);
    r[col::X] = static_cast<std::int16_t>(nx);
    r[col::Y] = static_cast<std::int16_t>(ny);
    if (target != kNoCell) world.mapCells[cellY(target)][2 * cellX(target) + 1] = row;
    setAction(world, row, action::Moving);
    return true;
}
