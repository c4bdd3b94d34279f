// Which program the shared sound engine runs in; the few behaviours that differ
// between the editor and the player are chosen with this value.
#pragma once

enum class ProgramForm { Editor, Player };
