#pragma once
// The editor's window: holds the views (and owns them), keeps the whole
// picture in a back buffer, and feeds the mouse to the views.
//
// Two backends behind it:
//  - given a parent window (an X11 window id, what Linux VST hosts pass to
//    effEditOpen), it opens its own display connection and creates a child
//    window of that parent; X events are read during idle() and turned into
//    the same dispatch as injectMouse; damaged areas are copied from the back
//    buffer; pop-up menus are override-redirect windows;
//  - given nullptr (or when the display or the parent window cannot be used),
//    it draws only into the back buffer, an offscreen image that savePng
//    writes out; pop-up menus are drawn on top of the picture.
// Listener and view calls run inside idle() or injectMouse(): the frame must
// not be deleted from within them.
// [main thread] for everything.

#include <vector>

#include "platform/vstgui/CGraphics.h"
#include "platform/vstgui/CView.h"

class AEffGUIEditor;
class COptionMenu;
class CDrawContext;
typedef struct _cairo_surface cairo_surface_t;

namespace vstgui_detail {
class FontCache;
class FrameBackend;
class MenuPopup;
}  // namespace vstgui_detail

// The kinds of mouse event CFrame::injectMouse takes.
enum CMouseEventType : long { kMouseDown = 0, kMouseMoved, kMouseUp };

class CFrame : public CView {
public:
    // size: the window rectangle (its left/top are ignored; the window is
    // size.width() x size.height()). systemWindow: the host's parent window,
    // an X11 Window id cast to a pointer, or nullptr for offscreen. editor may
    // be nullptr (no knob mode, no edit gestures forwarded).
    CFrame(const CRect& size, void* systemWindow, AEffGUIEditor* editor);
    // Closes the window and any open pop-up, and drops the reference on every view.
    ~CFrame() override;

    // Adds a view on top of those already there; the frame takes over the
    // caller's reference. False (and nothing taken) for nullptr or a view
    // that is already in a frame.
    bool addView(CView* view);
    long getNbViews() const { return static_cast<long>(views.size()); }
    CView* getView(long index) const;

    // Frame background: the bitmap at the window's top-left, the colour where
    // there is no bitmap (opaque black unless set).
    void setBackground(CBitmap* background) override;
    void setBackgroundColor(const CColor color);

    // While a modal view is set every press goes to it, and it is drawn above
    // the other views. False when another modal view is already set.
    bool setModalView(CView* view);
    CView* getModalView() const { return modalView; }

    // Handles pending window events, draws every dirty view and shows what
    // changed. Call regularly (AEffGUIEditor::idle does).
    void idle();
    // The idle of a window while a modal dialog of the application waits:
    // the window stays drawn (exposures, dirty views) but takes no pointer
    // input (presses and motion are dropped; a release waits for idle, so a
    // press begun before the dialog still ends).
    void idleWhileModal();
    // Draws everything under rect now (background, views, pop-up).
    void invalidate(const CRect& rect);
    void draw(CDrawContext* context) override;

    AEffGUIEditor* getEditor() const { return editor; }
    // The editor's knob mode, kCircularMode without an editor.
    long getKnobMode() const;

    // Input: the one path the X11 events take too. where is in window pixels;
    // buttons are CButton bits of the state at the event (for kMouseUp, the
    // state after the release). A distance of +1 is one wheel notch up.
    void injectMouse(CMouseEventType type, const CPoint& where, long buttons);
    void injectWheel(const CPoint& where, float distance, long buttons);
    long getCurrentMouseButtons() const { return mouseButtons; }
    CPoint getCurrentMouseLocation() const { return mouseLocation; }

    // Backend queries.
    bool isWindowed() const;
    // The X11 child window id, 0 when offscreen.
    unsigned long getSystemWindowId() const;

    // The back buffer (the whole window picture without a pop-up window).
    bool savePng(const char* path) const;
    CColor getPixel(CCoord x, CCoord y) const;

    // The open pop-up menu, if any, and the rectangle of one of its entries
    // in window pixels (which may lie outside the window).
    COptionMenu* getOpenMenu() const;
    bool getOpenMenuEntryRect(long index, CRect& rect) const;

    // [kit] Used by COptionMenu, CView and the backends.
    void openMenu(COptionMenu* menu);
    void closeMenu();
    void menuChanged(COptionMenu* menu);
    void viewDeleted(CView* view);
    vstgui_detail::FontCache& fontCache() { return *fonts; }
    cairo_surface_t* backBuffer() const { return buffer; }
    void dispatchMouse(CMouseEventType type, const CPoint& where, long buttons);
    void dispatchWheel(const CPoint& where, float distance, long buttons);
    void render(const CRect& rect);

private:
    void drawViews(CDrawContext& context, const CRect& rect);
    void drawDirty();
    void refreshPopup();
    CView* viewAt(const CPoint& where) const;
    void flush();

    AEffGUIEditor* editor;
    std::vector<CView*> views;
    CView* modalView = nullptr;
    CView* mouseView = nullptr;
    CColor backgroundColor = kBlackCColor;
    long mouseButtons = 0;
    CPoint mouseLocation;
    CRect damage;
    cairo_surface_t* buffer = nullptr;
    vstgui_detail::FontCache* fonts = nullptr;
    vstgui_detail::FrameBackend* backend = nullptr;
    vstgui_detail::MenuPopup* popup = nullptr;
    bool inDestructor = false;
};
