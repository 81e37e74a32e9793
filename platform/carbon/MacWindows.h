#pragma once
// Windows and the views (controls) inside them, as geometry: each view has a
// frame, a parent and children in order. Frames are in the window's
// coordinates, as in a window without compositing: embedding a view keeps it
// where it is in the window, and moving a view moves what it holds. A window
// stands for a native window of the platform (an X11 window id, or none for
// a window drawn offscreen), which code that opens its own native child
// windows (a GUI kit) uses as their parent.
//
// Windows are made by the host; views by anyone; both are shared between the
// modules of the process. [main thread] for everything.

#include "platform/carbon/HIGeometry.h"
#include "platform/corefoundation/MacTypes.h"

struct OpaqueWindowPtr;
using WindowRef = OpaqueWindowPtr*;
struct OpaqueControlRef;
using ControlRef = OpaqueControlRef*;
using HIViewRef = ControlRef;

using WindowClass = UInt32;
using WindowAttributes = UInt32;
inline constexpr WindowClass kDocumentWindowClass = 6;
inline constexpr WindowAttributes kWindowNoAttributes = 0;

inline constexpr OSStatus errInvalidWindowRef = -5600;
inline constexpr OSErr errInvalidControl = -30584;  // no view, or one of another process

// ---- windows (host side) ----
// A window whose content has `bounds`' size, with a root view of that size.
OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* bounds,
                         WindowRef* outWindow);
// Frees the window and every view still in it.
void DisposeWindow(WindowRef window);
// The native window the Carbon window stands for (nullptr: offscreen).
void SetWindowNativeHandle(WindowRef window, void* nativeWindow);
void* GetWindowNativeHandle(WindowRef window);
// The window's root view.
HIViewRef HIViewGetRoot(WindowRef window);
OSErr GetRootControl(WindowRef window, ControlRef* outControl);

// ---- views ----
// A plain view with `bounds` in the window's root, added on top of the root's children.
OSStatus CreateUserPaneControl(WindowRef window, const Rect* bounds, UInt32 features, ControlRef* outControl);
// Removes a view from its parent and frees it with its children.
void DisposeControl(ControlRef control);
OSStatus HIViewAddSubview(HIViewRef parent, HIViewRef child);
OSStatus HIViewRemoveFromSuperview(HIViewRef view);
// Makes `control` a child of `container`, keeping its frame.
OSErr EmbedControl(ControlRef control, ControlRef container);
HIViewRef HIViewGetSuperview(HIViewRef view);
HIViewRef HIViewGetFirstSubview(HIViewRef view);
HIViewRef HIViewGetNextView(HIViewRef view);
WindowRef GetControlOwner(ControlRef control);

OSStatus HIViewGetFrame(HIViewRef view, HIRect* outFrame);
// Both move the view's children with it.
OSStatus HIViewSetFrame(HIViewRef view, const HIRect* frame);
OSStatus HIViewMoveBy(HIViewRef view, CGFloat dx, CGFloat dy);
// Sets the width and height, keeping the origin.
void SizeControl(ControlRef control, SInt16 width, SInt16 height);
Rect* GetControlBounds(ControlRef control, Rect* bounds);

// A value a view carries for whoever made it (a GUI kit keeps its native window here).
void SetControlReference(ControlRef control, SInt64 data);
SInt64 GetControlReference(ControlRef control);
