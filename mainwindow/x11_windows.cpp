/*
 * Sets two X11 window properties over the connection Qt already has open. Both public calls return
 * early when there is no such connection, and a build without xcb gets empty versions, so callers
 * need no platform checks.
 */
#include "mainwindow/x11_windows.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstring>

#if defined(KELVORA_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace kelvora {

#if defined(KELVORA_HAVE_XCB)

namespace {

// Null without an application object or when Qt runs on a platform other than X11. The connection
// belongs to Qt and must not be closed here.
xcb_connection_t* Connection() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

// Waits for the server's answer. The 0 asks the server to create the atom if it does not exist
// yet; the reply is allocated by xcb and must be freed here.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

void MarkAsToolBar(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || window == nullptr) return;
  // winId() creates the native window if there is none yet, so the property can be set before the
  // window is shown.
  const auto id = static_cast<xcb_window_t>(window->winId());
  // The first type a window manager knows is the one it uses.
  const std::array<xcb_atom_t, 2> types{Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                        Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                      Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(types.size()), types.data());
  xcb_flush(connection);
}

void RestateOwner(QWidget* window, QWidget* owner) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || window == nullptr || owner == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const auto owner_id = static_cast<xcb_window_t>(owner->winId());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR,
                      XCB_ATOM_WINDOW, 32, 1, &owner_id);
  // xcb buffers requests, so without the flush the change could stay unsent.
  xcb_flush(connection);
}

#else

void MarkAsToolBar(QWidget*) {}
void RestateOwner(QWidget*, QWidget*) {}

#endif

}  // namespace kelvora
