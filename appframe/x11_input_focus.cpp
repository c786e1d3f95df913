/*
 * Talks to the X server directly through the toolkit's own xcb connection. Each public function
 * first gets that connection and the root window, then checks whether a window manager runs, so
 * each does nothing off X. Focus is set only when no manager runs, while maximising and frame
 * extents need one, since both are messages sent to the root window for the manager to pick up.
 * Replies are waited for in place, and a reply that fails to arrive counts as "not there".
 */
#include "appframe/x11_input_focus.h"

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb hands out replies made with malloc, so they must go back through free, not delete.
struct TFreeReply {
  void operator()(void* p) const { std::free(p); }
};

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  // The 1 means the atom is only looked up, not created. A name no client has registered yet gives
  // XCB_ATOM_NONE, which the callers take as "not supported here".
  const auto cookie = xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name);
  const std::unique_ptr<xcb_intern_atom_reply_t, TFreeReply> reply(xcb_intern_atom_reply(c, cookie, nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A window manager that follows the desktop conventions names its check window on the root.
bool WindowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t check = InternAtom(c, "_NET_SUPPORTING_WM_CHECK");
  if (check == XCB_ATOM_NONE) return false;
  // The length is counted in units of four bytes, so 1 asks for exactly one window id.
  const auto cookie = xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1);
  const std::unique_ptr<xcb_get_property_reply_t, TFreeReply> reply(
      xcb_get_property_reply(c, cookie, nullptr));
  // When the property is missing or has another type the server sends a reply without a value. Its
  // length is then 0, not 4, and no manager is assumed.
  return reply && xcb_get_property_value_length(reply.get()) == sizeof(xcb_window_t);
}

// The connection to the X server and its first screen's root window; null off X.
xcb_connection_t* X11Connection(xcb_window_t& Root) {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return nullptr;
  const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(x11->connection()));
  if (!screen.data) return nullptr;
  Root = screen.data->root;
  return x11->connection();
}

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom), once the window manager set it.
std::optional<QMargins> FrameExtentsProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t extents) {
  const auto cookie = xcb_get_property(c, 0, w, extents, XCB_ATOM_CARDINAL, 0, 4);
  const std::unique_ptr<xcb_get_property_reply_t, TFreeReply> reply(
      xcb_get_property_reply(c, cookie, nullptr));
  // A property not set yet comes back with format 0. Four values of 32 bits make 16 bytes; with
  // fewer, the reads of v[0] to v[3] would run past the reply.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * 4) return {};
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The property has right before top, QMargins wants top before right, so the middle two swap: 5,
  // 6, 30, 7 becomes left 5, top 30, right 6, bottom 7.
  return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

}  // namespace

bool X11WindowManagerRuns() {
  xcb_window_t root = 0;
  xcb_connection_t* c = X11Connection(root);
  return c && WindowManagerRuns(c, root);
}

bool TakeInputFocusWithoutWindowManager(QWidget* Wnd) {
  // X answers a focus request for a window that is not viewable with an error, so a hidden widget
  // is turned away first.
  if (!Wnd || !Wnd->isVisible()) return false;
  xcb_window_t root = 0;
  xcb_connection_t* c = X11Connection(root);
  if (!c || WindowManagerRuns(c, root)) return false;
  QWidget* top = Wnd->window();
  // The top-level's id is used because winId() on a child widget would turn that child into a
  // native window. Should the window vanish later, the focus reverts to its parent.
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(top->winId()), XCB_CURRENT_TIME);
  // xcb only queues requests. No reply is awaited here, so without the flush the request could
  // stay in the buffer.
  xcb_flush(c);
  return true;
}

bool AskX11WindowManagerToMaximise(QWidget* Wnd) {
  if (!Wnd || !Wnd->isVisible()) return false;
  xcb_window_t root = 0;
  xcb_connection_t* c = X11Connection(root);
  if (!c || !WindowManagerRuns(c, root)) return false;
  const xcb_atom_t state = InternAtom(c, "_NET_WM_STATE");
  const xcb_atom_t vert = InternAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
  const xcb_atom_t horz = InternAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
  if (state == XCB_ATOM_NONE || vert == XCB_ATOM_NONE || horz == XCB_ATOM_NONE) return false;
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = static_cast<xcb_window_t>(Wnd->window()->winId());
  m.type = state;
  m.data.data32[0] = 1;  // add
  // One message carries both directions, so the manager can change height and width in a single
  // step.
  m.data.data32[1] = vert;
  m.data.data32[2] = horz;
  m.data.data32[3] = 1;  // from an application
  // The event goes to the root, where the manager listens with these masks; m.window tells it
  // which window is meant.
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&m));
  xcb_flush(c);
  return true;
}

std::optional<QMargins> AskX11FrameExtents(const QWidget* Wnd) {
  // winId() would create a native window for a widget that has none, so only one already created
  // is asked about.
  if (!Wnd || !Wnd->window()->testAttribute(Qt::WA_WState_Created)) return {};
  xcb_window_t root = 0;
  xcb_connection_t* c = X11Connection(root);
  if (!c || !WindowManagerRuns(c, root)) return {};
  const xcb_atom_t extents = InternAtom(c, "_NET_FRAME_EXTENTS");
  if (extents == XCB_ATOM_NONE) return {};
  const auto w = static_cast<xcb_window_t>(Wnd->window()->winId());
  if (auto known = FrameExtentsProperty(c, w, extents)) return known;
  const xcb_atom_t request = InternAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
  if (request == XCB_ATOM_NONE) return {};
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = w;
  m.type = request;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&m));
  xcb_flush(c);
  // The answer is a property on the window; a busy window manager may take a while.
  QElapsedTimer waited;
  waited.start();
  // Polls every 2 ms for up to a second. The calling thread is blocked meanwhile and handles no
  // toolkit events.
  while (waited.elapsed() < 1000) {
    if (auto answer = FrameExtentsProperty(c, w, extents)) return answer;
    QThread::msleep(2);
  }
  return {};
}
