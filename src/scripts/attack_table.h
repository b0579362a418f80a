// A stage's attacks as one table with a row per attack slot: the routine that
// plays it, the name shown, its time and life, and the spell card it plays.
// The stage's attack dispatcher, the names and attack-table rows of its
// content and the spell-card tables are all read from these rows, so an
// attack is changed in its stage's folder only.
//
// A slot's table entry is the slot itself for the boss (0-20) and
// kBossSlots + slot for the midboss, the one run of entries the loaders fill.
#pragma once

#include <array>
#include <cstddef>

#include "core/game_state.h"
#include "scripts/stage_content.h"
#include "scripts/stage_script.h"

// The spell card a slot plays: its SpellCardId, the number of its
// availability rule (scripts/spell_cards.cpp) and its name (UTF-8, our own
// text). number -1: the slot plays no card.
struct SpellCardEntry {
  int number = -1;
  int availability = 0;
  const char* name = nullptr;
};

// A row's routine, or nullptr for a slot with values but no routine. Whether
// one is given is kept apart from the address: a function's address is not
// compared in constant expressions (builds that keep null-pointer checks
// cannot fold it).
struct SlotRoutine {
  StageRoutine routine = nullptr;
  bool given = false;
  // Not explicit: a row names its routine or writes nullptr.
  constexpr SlotRoutine(StageRoutine r) : routine(r), given(true) {}
  constexpr SlotRoutine(std::nullptr_t) {}
};

struct AttackRow {
  Fight fight;
  int slot;
  // The routines of a fight are slots 0 to n-1, in the table's order.
  SlotRoutine routine;
  // The name written into the attack names (UTF-8); nullptr: none is
  // written. A slot that plays a card shows the card's name instead.
  const char* name;
  // Seconds and life written into the attack table; kKeepInt leaves one as
  // it is, and a row with both kKeepInt writes no table row.
  int seconds = kKeepInt;
  int life = kKeepInt;
  SpellCardEntry card = {};
};

constexpr int AttackTableEntry(const AttackRow& row) {
  return row.fight == Fight::Boss ? row.slot : kBossSlots + row.slot;
}

constexpr bool WritesName(const AttackRow& row) { return row.name != nullptr || row.card.number >= 0; }
constexpr bool WritesValues(const AttackRow& row) { return row.seconds != kKeepInt || row.life != kKeepInt; }

// How many slots of a fight have a routine. A table whose routines are not
// slots 0 to n-1 in order, or whose names or values fall outside the fight's
// table entries, fails to compile where this is evaluated.
template <std::size_t N>
constexpr int RoutineCount(const AttackRow (&rows)[N], Fight fight) {
  int count = 0;
  bool ended = false;
  for (const AttackRow& row : rows) {
    if (row.fight != fight) continue;
    const int entries = fight == Fight::Boss ? kBossSlots : kMidbossSlots;
    if ((WritesName(row) || WritesValues(row)) && (row.slot < 0 || row.slot >= entries)) {
      throw "a name or values past the fight's table entries";
    }
    if (!row.routine.given) {
      ended = true;
      continue;
    }
    if (ended || row.slot != count) throw "routines out of slot order";
    ++count;
  }
  return count;
}

template <std::size_t N>
constexpr std::size_t NameRowCount(const AttackRow (&rows)[N]) {
  std::size_t count = 0;
  for (const AttackRow& row : rows) count += WritesName(row) ? 1 : 0;
  return count;
}

template <std::size_t N>
constexpr std::size_t ValueRowCount(const AttackRow (&rows)[N]) {
  std::size_t count = 0;
  for (const AttackRow& row : rows) count += WritesValues(row) ? 1 : 0;
  return count;
}

// The dispatcher's routines: the boss's slots 0 to n-1, then the midboss's.
template <const auto& rows>
inline constexpr auto kDispatchRoutines = [] {
  std::array<StageRoutine, RoutineCount(rows, Fight::Boss) + RoutineCount(rows, Fight::Midboss)> out{};
  std::size_t n = 0;
  for (Fight fight : {Fight::Boss, Fight::Midboss}) {
    for (const AttackRow& row : rows) {
      if (row.fight == fight && row.routine.given) out[n++] = row.routine.routine;
    }
  }
  return out;
}();

// The attack names rows (step L5), in the table's order.
template <const auto& rows>
inline constexpr auto kPhaseNameRows = [] {
  std::array<PhaseNameRow, NameRowCount(rows)> out{};
  std::size_t n = 0;
  for (const AttackRow& row : rows) {
    if (!WritesName(row)) continue;
    out[n++] = PhaseNameRow{AttackTableEntry(row), row.card.number >= 0 ? nullptr : row.name, row.card.number};
  }
  return out;
}();

// The attack table rows (step L6), in the table's order.
template <const auto& rows>
inline constexpr auto kAttackSlotValues = [] {
  std::array<AttackSlotValues, ValueRowCount(rows)> out{};
  std::size_t n = 0;
  for (const AttackRow& row : rows) {
    if (WritesValues(row)) out[n++] = AttackSlotValues{AttackTableEntry(row), row.seconds, row.life};
  }
  return out;
}();
