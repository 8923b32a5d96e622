// --list-cards: the catalogue in 80 columns, the default card marked, and for each card
// whether the program shows graphics on it.
#pragma once

#include <string>

namespace launcher {

// Asked with the card's PC attached and its chipset detected: whether the program can run
// its graphics there. Null: the list has no such column.
using GraphicsCheck = bool (*)();

// A header line, then one line per card (more when the description needs them): name,
// "*" for the default card, default video memory, "yes"/"no" for graphics, the chip.
std::string CardList(GraphicsCheck shows_graphics);

}  // namespace launcher
