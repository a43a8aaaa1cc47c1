#pragma once

class QWidget;

namespace kelvora {

// What window managers of the X Window System need to treat the tool
// windows as fixed tool windows of the main window. Each call does nothing
// on other platforms (and offscreen).

// Marks a window, before it is first shown, as a tool bar of its owner:
// window managers then give it neither a minimise nor a maximise button
// (some ignore the hints that ask for that on other windows).
void MarkAsToolBar(QWidget* window);

// Names `owner` as the window `window` belongs to again. A window manager
// keeps an owned window above its owner, but only when the owner was
// already on the screen as the owned window appeared: the tool windows are
// shown before the main window, so it is said again once that is shown.
void RestateOwner(QWidget* window, QWidget* owner);

}  // namespace kelvora
