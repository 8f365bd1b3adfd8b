#pragma once
// What the main-menu commands open: the show functions of the built windows, registered with
// the main window by the names its menu tables call them. An area that builds a window adds its
// line here; items whose window is not registered stay disabled.
void RegisterMenuTargets();
