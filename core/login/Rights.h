#pragma once
// The operator's rights: right number f used in way k is the character at f x 7 + k of the
// rights text. -1 is always allowed, 0 is for the system administrator only.
#include <functional>

// May the operator use right `function` in way `kind`? With `showMessage` a refusal beeps and
// says why.
bool CheckRight(int function, int kind, bool showMessage);
// The rights the administrator keeps in the pharmacy profiles "YY" and "YX".
bool IsSuperUserFunction(int function);

// The beep of a refusal; forms installs the desktop's beep.
void SetBeepHandler(std::function<void()> handler);
void Beep();
