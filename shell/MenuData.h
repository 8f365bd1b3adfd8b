#pragma once
// The items of the main windows as data: both menu layouts in menu order and the rights tables.

namespace shell {

// One link of a layout. depth 0 is a top menu; a row lies inside the nearest row above it with
// depth one less. command: "sub" a sub-menu, "sub:inherit" the standard sub-menu with its items,
// "inherit" the standard item and command, "bill:<type>:<variant>", "call:<target>",
// "special:<what>". rights: the numbers the command tests, comma-separated.
struct TMenuRow {
    char layout; // 0 standard window, 1 auto-repair window
    char depth;
    const char* name;
    const char* caption;
    bool group;  // a separator above the item
    bool hidden; // hidden at design
    const char* key;
    const char* rights;
    const char* command;
};

struct TRightPair {
    const char* item;
    int right;
};

extern const TMenuRow kMenuRows[];
extern const int kMenuRowCount;
extern const TRightPair kStdRights[];
extern const int kStdRightCount;
extern const TRightPair kQxRights[];
extern const int kQxRightCount;

} // namespace shell
