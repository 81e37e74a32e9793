/*
 * Keeps windows and views as malloc'd records linked into trees: a window owns a root view, and a
 * view points to its parent, its first child and its next sibling. Public calls test the magic of
 * the handles they get, then work through a few helpers that relink, move or free whole subtrees.
 * Frames are in window coordinates, so relinking a view leaves them alone, while moving a view has
 * to shift everything below it.
 */
#include <cstdlib>
#include <new>

#include "platform/carbon/CarbonRecords.h"

using namespace carbon_detail;

namespace {

bool isWindow(WindowRef window) { return window != nullptr && window->magic == kWindowMagic; }
bool isView(ControlRef view) { return view != nullptr && view->magic == kViewMagic; }

// Gives a view that is in no tree yet, or nullptr when memory runs out. The caller either adds it
// to a parent or stores it as a window's root.
ControlRef makeView(WindowRef window, const HIRect& frame) {
    void* memory = std::malloc(sizeof(OpaqueControlRef));
    if (memory == nullptr) return nullptr;
    auto* view = new (memory) OpaqueControlRef{};
    view->magic = kViewMagic;
    view->window = window;
    view->frame = frame;
    return view;
}

// Turns edges into origin and size: left 10 and right 110 give x 10 and width 100.
HIRect frameOf(const Rect& r) {
    return HIRect{{static_cast<CGFloat>(r.left), static_cast<CGFloat>(r.top)},
                  {static_cast<CGFloat>(r.right - r.left), static_cast<CGFloat>(r.bottom - r.top)}};
}

void unlink(ControlRef view) {
    ControlRef parent = view->parent;
    if (parent == nullptr) return;
    // The loop holds the address of the pointer that leads to a view, either firstChild or a
    // nextSibling, so removing the first child needs no case of its own.
    for (ControlRef* link = &parent->firstChild; *link != nullptr; link = &(*link)->nextSibling) {
        if (*link == view) {
            *link = view->nextSibling;
            break;
        }
    }
    view->parent = nullptr;
    // HIViewAddSubview puts the view at the end of a list; a sibling left here would pull the
    // former siblings in after it.
    view->nextSibling = nullptr;
}

// Whether `ancestor` is `view` or holds it.
bool holds(ControlRef ancestor, ControlRef view) {
    for (ControlRef v = view; v != nullptr; v = v->parent)
        if (v == ancestor) return true;
    return false;
}

// Goes through the whole subtree, as a view may come from another window with children that still
// name the old one.
void setWindow(ControlRef view, WindowRef window) {
    view->window = window;
    for (ControlRef c = view->firstChild; c != nullptr; c = c->nextSibling) setWindow(c, window);
}

void freeTree(ControlRef view) {
    while (view->firstChild != nullptr) {
        ControlRef child = view->firstChild;
        // The child leaves the list before it is freed, so its nextSibling is not read afterwards.
        view->firstChild = child->nextSibling;
        child->parent = nullptr;
        freeTree(child);
    }
    view->magic = 0;
    std::free(view);
}

void moveTree(ControlRef view, CGFloat dx, CGFloat dy) {
    view->frame.origin.x += dx;
    view->frame.origin.y += dy;
    for (ControlRef c = view->firstChild; c != nullptr; c = c->nextSibling) moveTree(c, dx, dy);
}

// Clamps before the cast, which is undefined for values outside the range of SInt16. The negated
// test also sends NaN to -32768. Fractions are cut toward zero: 10.7 gives 10 and -10.7 gives -10.
SInt16 pixels(CGFloat v) {
    if (!(v > -32768.0)) return -32768;
    if (v > 32767.0) return 32767;
    return static_cast<SInt16>(v);
}

}  // namespace

OSStatus CreateNewWindow(WindowClass, WindowAttributes, const Rect* bounds, WindowRef* outWindow) {
    if (outWindow == nullptr) return paramErr;
    *outWindow = nullptr;
    if (bounds == nullptr) return paramErr;
    void* memory = std::malloc(sizeof(OpaqueWindowPtr));
    if (memory == nullptr) return memFullErr;
    auto* window = new (memory) OpaqueWindowPtr{};
    window->magic = kWindowMagic;
    HIRect frame = frameOf(*bounds);
    // The root lies at the window's own origin: bounds from (100, 100) to (500, 400) give a root
    // of 400 by 300 at (0, 0).
    frame.origin = HIPoint{0.0, 0.0};
    window->root = makeView(window, frame);
    if (window->root == nullptr) {
        std::free(window);
        return memFullErr;
    }
    *outWindow = window;
    return noErr;
}

void DisposeWindow(WindowRef window) {
    if (!isWindow(window)) return;
    // Reaches only what is still linked below the root; a view taken out with
    // HIViewRemoveFromSuperview remains its holder's to dispose of.
    freeTree(window->root);
    window->magic = 0;
    std::free(window);
}

void SetWindowNativeHandle(WindowRef window, void* nativeWindow) {
    if (isWindow(window)) window->nativeWindow = nativeWindow;
}

void* GetWindowNativeHandle(WindowRef window) { return isWindow(window) ? window->nativeWindow : nullptr; }

HIViewRef HIViewGetRoot(WindowRef window) { return isWindow(window) ? window->root : nullptr; }

OSErr GetRootControl(WindowRef window, ControlRef* outControl) {
    if (outControl == nullptr) return paramErr;
    *outControl = HIViewGetRoot(window);
    return *outControl != nullptr ? static_cast<OSErr>(noErr) : static_cast<OSErr>(errInvalidWindowRef);
}

OSStatus CreateUserPaneControl(WindowRef window, const Rect* bounds, UInt32, ControlRef* outControl) {
    if (outControl == nullptr) return paramErr;
    *outControl = nullptr;
    if (!isWindow(window)) return errInvalidWindowRef;
    if (bounds == nullptr) return paramErr;
    ControlRef view = makeView(window, frameOf(*bounds));
    if (view == nullptr) return memFullErr;
    // The result needs no check: the parent is a live root, and the new view has no children and
    // is not a root.
    HIViewAddSubview(window->root, view);
    *outControl = view;
    return noErr;
}

void DisposeControl(ControlRef control) {
    // A root goes only with its window; freeing it here would leave window->root dangling.
    if (!isView(control) || (isWindow(control->window) && control == control->window->root)) return;
    unlink(control);
    freeTree(control);
}

OSStatus HIViewAddSubview(HIViewRef parent, HIViewRef child) {
    // Putting a view under itself or one of its descendants would close a cycle, and the recursive
    // walks would not end.
    if (!isView(parent) || !isView(child) || holds(child, parent)) return errInvalidControl;
    if (isWindow(child->window) && child == child->window->root) return errInvalidControl;
    // Unlinking comes before the search for the end of the list, so adding a view to the parent it
    // already has moves it to the end.
    unlink(child);
    child->parent = parent;
    ControlRef* link = &parent->firstChild;
    while (*link != nullptr) link = &(*link)->nextSibling;
    *link = child;
    setWindow(child, parent->window);
    return noErr;
}

OSStatus HIViewRemoveFromSuperview(HIViewRef view) {
    if (!isView(view)) return errInvalidControl;
    unlink(view);
    return noErr;
}

OSErr EmbedControl(ControlRef control, ControlRef container) {
    return static_cast<OSErr>(HIViewAddSubview(container, control));
}

HIViewRef HIViewGetSuperview(HIViewRef view) { return isView(view) ? view->parent : nullptr; }
HIViewRef HIViewGetFirstSubview(HIViewRef view) { return isView(view) ? view->firstChild : nullptr; }
HIViewRef HIViewGetNextView(HIViewRef view) { return isView(view) ? view->nextSibling : nullptr; }
WindowRef GetControlOwner(ControlRef control) { return isView(control) ? control->window : nullptr; }

OSStatus HIViewGetFrame(HIViewRef view, HIRect* outFrame) {
    if (!isView(view) || outFrame == nullptr) return errInvalidControl;
    *outFrame = view->frame;
    return noErr;
}

OSStatus HIViewSetFrame(HIViewRef view, const HIRect* frame) {
    if (!isView(view) || frame == nullptr) return errInvalidControl;
    // A view going from x 10 to x 25 shifts its subtree by 15. Only the view itself takes the new
    // size; its children keep theirs.
    moveTree(view, frame->origin.x - view->frame.origin.x, frame->origin.y - view->frame.origin.y);
    view->frame.size = frame->size;
    return noErr;
}

OSStatus HIViewMoveBy(HIViewRef view, CGFloat dx, CGFloat dy) {
    if (!isView(view)) return errInvalidControl;
    moveTree(view, dx, dy);
    return noErr;
}

void SizeControl(ControlRef control, SInt16 width, SInt16 height) {
    if (!isView(control)) return;
    control->frame.size = HISize{static_cast<CGFloat>(width), static_cast<CGFloat>(height)};
}

Rect* GetControlBounds(ControlRef control, Rect* bounds) {
    if (bounds == nullptr) return nullptr;
    *bounds = Rect{};
    if (!isView(control)) return bounds;
    const HIRect& f = control->frame;
    bounds->left = pixels(f.origin.x);
    bounds->top = pixels(f.origin.y);
    // The edges are converted, not the width: x 10.6 and width 20.6 give edges 10 and 31, a width
    // of 21.
    bounds->right = pixels(f.origin.x + f.size.width);
    bounds->bottom = pixels(f.origin.y + f.size.height);
    return bounds;
}

void SetControlReference(ControlRef control, SInt64 data) {
    if (isView(control)) control->reference = data;
}

SInt64 GetControlReference(ControlRef control) { return isView(control) ? control->reference : 0; }
