/*
 * Links a control's value to the frame that draws it and the editor that hears of edits. A control
 * also counts as dirty while its value differs from the one last drawn, so setting a value needs
 * no separate redraw request. The frame calls beforeDraw, then draw, then setDirty(false), and the
 * dirty test relies on that order.
 */
#include "platform/vstgui/CControls.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CFrame.h"

CControl::CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag) {
    if (background != nullptr) {
        background->remember();
        pBackground = background;
    }
}

CControl::~CControl() = default;

void CControl::bounceValue() {
    // NaN fails both comparisons and stays in place, whereas withinRange would turn it into vmin.
    const float v = getValue();
    if (v > vmax)
        setValue(vmax);
    else if (v < vmin)
        setValue(vmin);
}

void CControl::beginEdit() {
    if (pParentFrame != nullptr && pParentFrame->getEditor() != nullptr) pParentFrame->getEditor()->beginEdit(tag);
}

void CControl::endEdit() {
    if (pParentFrame != nullptr && pParentFrame->getEditor() != nullptr) pParentFrame->getEditor()->endEdit(tag);
}

void CControl::beforeDraw() { drawingValue = value.load(std::memory_order_relaxed); }

void CControl::setDirty(const bool val) {
    CView::setDirty(val);
    // Takes the value sampled by beforeDraw: if 0.5 was sampled and another thread has since set
    // 0.7, drawnValue becomes 0.5 and the control stays dirty.
    if (!val) drawnValue.store(drawingValue, std::memory_order_relaxed);
}

bool CControl::isDirty() const {
    // Bitwise, so that a NaN value is drawn once and not at every idle.
    return CView::isDirty() || std::bit_cast<uint32_t>(value.load(std::memory_order_relaxed)) !=
                                   std::bit_cast<uint32_t>(drawnValue.load(std::memory_order_relaxed));
}

void CControl::notifyListener(CDrawContext* context) {
    if (listener != nullptr) listener->valueChanged(context, this);
}

void CControl::drawBackground(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (pBackground == nullptr) return;
    if (transparencyEnabled)
        pBackground->drawTransparent(context, rect, offset);
    else
        pBackground->draw(context, rect, offset);
}
