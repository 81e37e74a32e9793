/*
 * Supplies a view's default behaviour: it paints the background bitmap, ignores mouse and wheel,
 * and passes repaint requests to its frame. The view owns one reference on its bitmap. The frame
 * pointer may be null, so it is tested before each use, and a view without a frame just keeps its
 * state.
 */
#include "platform/vstgui/CView.h"

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"

CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

CView::~CView() {
    if (pParentFrame != nullptr) pParentFrame->viewDeleted(this);
    if (pBackground != nullptr) pBackground->forget();
}

void CView::draw(CDrawContext* context) {
    if (pBackground != nullptr) {
        if (transparencyEnabled)
            pBackground->drawTransparent(context, size);
        else
            pBackground->draw(context, size);
    }
    setDirty(false);
}

void CView::mouse(CDrawContext* context, CPoint& where, long buttons) {
    (void)context;
    (void)where;
    (void)buttons;
}

void CView::mouseMoved(CDrawContext* context, CPoint& where, long buttons) {
    (void)context;
    (void)where;
    (void)buttons;
}

void CView::mouseUp(CDrawContext* context, CPoint& where, long buttons) {
    (void)context;
    (void)where;
    (void)buttons;
}

bool CView::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    (void)context;
    (void)where;
    (void)distance;
    return false;
}

void CView::redraw() {
    if (pParentFrame != nullptr) pParentFrame->render(size);
    setDirty(false);
}

void CView::setViewSize(const CRect& rect, bool invalid) {
    // Saved before the overwrite, because the place being left needs repainting as well.
    const CRect old = size;
    size = rect;
    mouseableArea = rect;
    if (invalid && pParentFrame != nullptr) {
        pParentFrame->invalidate(old);
        pParentFrame->invalidate(rect);
    }
}

void CView::setBackground(CBitmap* background) {
    // The new reference is taken before the old one is dropped, so setting the same bitmap again
    // cannot free it in between.
    if (background != nullptr) background->remember();
    if (pBackground != nullptr) pBackground->forget();
    pBackground = background;
    setDirty(true);
}
