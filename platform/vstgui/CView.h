#pragma once
// A rectangle of the window that draws itself and may take the mouse.
//
// Drawing: the frame calls draw() with a context clipped to what is being
// redrawn; the frame has painted its background and the views below first, so
// a view may draw only part of its rectangle. redraw() draws the view into the
// frame's back buffer at once; setDirty() asks for that at the next idle.
//
// Mouse: a press on the view (inside its mouseable area, mouse enabled, the
// topmost such view) calls mouse(); that view then gets every mouseMoved()
// and the mouseUp() until the buttons are released, even outside itself.
// `buttons` are CButton bits of the state at the event: for a press they hold
// the pressed button, for a release the state after it.
//
// Views are reference counted; the frame holds the creator's reference from
// addView on and drops it when it is deleted.
// [main thread] for everything except setDirty/isDirty (any thread).

#include <atomic>

#include "platform/vstgui/CGraphics.h"

class CBitmap;
class CDrawContext;
class CFrame;

class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& size);
    ~CView() override;

    virtual void draw(CDrawContext* context);
    virtual void mouse(CDrawContext* context, CPoint& where, long buttons = -1);
    virtual void mouseMoved(CDrawContext* context, CPoint& where, long buttons);
    virtual void mouseUp(CDrawContext* context, CPoint& where, long buttons);
    // Wheel over the view: distance +1 per notch up, -1 down. True when used.
    virtual bool onWheel(CDrawContext* context, const CPoint& where, float distance);

    virtual void setDirty(const bool val = true) { dirty.store(val, std::memory_order_relaxed); }
    virtual bool isDirty() const { return dirty.load(std::memory_order_relaxed); }
    // Draws the view now (with whatever lies under it) and clears its dirty mark.
    virtual void redraw();

    void setTransparency(bool val) { transparencyEnabled = val; }
    bool getTransparency() const { return transparencyEnabled; }

    void setMouseEnabled(bool enable) { mouseEnabled = enable; }
    bool getMouseEnabled() const { return mouseEnabled; }
    void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    CRect& getMouseableArea(CRect& rect) const {
        rect = mouseableArea;
        return rect;
    }
    // True when a press at `where` goes to this view.
    bool hitTest(const CPoint& where) const { return mouseEnabled && mouseableArea.pointInside(where); }

    CRect& getViewSize(CRect& rect) const {
        rect = size;
        return rect;
    }
    const CRect& getViewRect() const { return size; }
    // Moves/resizes the view (the mouseable area follows); invalid redraws
    // the old and the new place.
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }

    // The background bitmap (a reference is taken; nullptr removes it).
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return pBackground; }

    CFrame* getFrame() const { return pParentFrame; }

    // [kit] Called by CFrame::addView and by the frame's destructor.
    void attached(CFrame* frame) { pParentFrame = frame; }
    void removed() { pParentFrame = nullptr; }
    // [kit] Called by the frame just before draw().
    virtual void beforeDraw() {}

protected:
    CRect size;
    CRect mouseableArea;
    CFrame* pParentFrame = nullptr;
    CBitmap* pBackground = nullptr;
    bool mouseEnabled = true;
    bool transparencyEnabled = false;

private:
    std::atomic<bool> dirty{false};
};
