// Bytes from outside the game (a line of a script, a file name) as a message shows them.
#pragma once
#include <string>
#include <string_view>

namespace sw {

// Printable ASCII stays as it is; every other byte is written \xHH, so a control byte cannot
// act on the terminal and an invisible one (a stray byte-order mark, a tab) is seen in the
// message instead of puzzling the reader.
std::string printable(std::string_view bytes);

}  // namespace sw
