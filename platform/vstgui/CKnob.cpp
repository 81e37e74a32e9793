/*
 * Turns pointer and wheel input into a knob value and draws that value as a handle bitmap or a
 * line. A left press picks the drag mode, stores the anchors (point, angle, value) and opens the
 * edit; each move then goes through track, which measures against those anchors, and the release
 * closes the edit. Angles are counter-clockwise degrees from the right, so y is flipped against
 * window pixels, and the value falls as the angle grows.
 */
#include <cmath>

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CControls.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStartAngle = 225.0f;  // degrees, counter-clockwise from the right, for min
constexpr float kRangeAngle = 270.0f;  // degrees swept clockwise from min to max
constexpr float kLinearRange = 200.0f;  // pixels of drag for the whole range
constexpr float kFineFactor = 10.0f;  // Shift: this many times finer

}  // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset) {
    setHandleBitmap(handle);
}

CKnob::~CKnob() {
    if (pHandle != nullptr) pHandle->forget();
}

void CKnob::setHandleBitmap(CBitmap* handle) {
    // The new bitmap gains its reference first, so setting the same handle again cannot delete it
    // in between.
    if (handle != nullptr) handle->remember();
    if (pHandle != nullptr) pHandle->forget();
    pHandle = handle;
    setDirty(true);
}

CPoint CKnob::handlePoint(float val) const {
    const float span = vmax - vmin;
    float t = span != 0.0f ? (val - vmin) / span : 0.0f;
    // The negated test also catches NaN, which then shows as the minimum.
    if (!(t >= 0.0f)) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    // For t = 0.5 this is 225 - 135 = 90 degrees, the top of the knob.
    const float angle = (kStartAngle - t * kRangeAngle) * kPi / 180.0f;
    const float cx = static_cast<float>(size.left) + static_cast<float>(size.width()) / 2.0f;
    const float cy = static_cast<float>(size.top) + static_cast<float>(size.height()) / 2.0f;
    const float radius = static_cast<float>(size.width()) / 2.0f - static_cast<float>(inset);
    return CPoint(static_cast<CCoord>(std::lround(cx + radius * std::cos(angle))),
                  static_cast<CCoord>(std::lround(cy - radius * std::sin(angle))));
}

void CKnob::draw(CDrawContext* context) {
    drawBackground(context, size, offset);
    const CPoint p = handlePoint(getValue());
    if (pHandle != nullptr) {
        const CCoord w = pHandle->getWidth();
        const CCoord h = pHandle->getHeight();
        // Adding the full size to the halved one keeps odd bitmaps whole: 15 pixels run from p.h -
        // 7 to p.h + 8.
        const CRect r(p.h - w / 2, p.v - h / 2, p.h - w / 2 + w, p.v - h / 2 + h);
        pHandle->drawTransparent(context, r);
    } else {
        const CPoint centre(size.left + size.width() / 2, size.top + size.height() / 2);
        context->setLineWidth(1);
        context->setFrameColor(colorShadowHandle);
        context->drawLine(CPoint(centre.h + 1, centre.v + 1), CPoint(p.h + 1, p.v + 1));
        context->setFrameColor(colorHandle);
        context->drawLine(centre, p);
    }
    setDirty(false);
}

float CKnob::valueFromPoint(const CPoint& where) const {
    const float dx = static_cast<float>(where.h) - (static_cast<float>(size.left) + size.width() / 2.0f);
    const float dy = (static_cast<float>(size.top) + size.height() / 2.0f) - static_cast<float>(where.v);
    float angle = std::atan2(dy, dx) * 180.0f / kPi;  // -180..180
    if (angle < kStartAngle - 360.0f) angle += 360.0f;  // now in (-135, 225]
    float t = (kStartAngle - angle) / kRangeAngle;
    // The 90 degree gap at the bottom is split in the middle: -60 degrees gives t = 285 / 270 =
    // 1.06 and snaps to max, -120 gives 1.28 and snaps to min.
    if (t > 1.0f) t = t < 1.0f + (360.0f - kRangeAngle) / (2.0f * kRangeAngle) ? 1.0f : 0.0f;
    return vmin + t * (vmax - vmin);
}

void CKnob::mouse(CDrawContext* context, CPoint& where, long buttons) {
    if ((buttons & kLButton) == 0) return;
    // Only this exact combination resets; with Shift or Alt held as well, the press starts a drag.
    // The edit is complete here and tracking is not set, so the release does not end it again.
    if (buttons == (kLButton | kControl)) {
        beginEdit();
        if (getValue() != defaultValue) {
            setValue(defaultValue);
            notifyListener(context);
        }
        endEdit();
        return;
    }
    const long mode = pParentFrame != nullptr ? pParentFrame->getKnobMode() : static_cast<long>(kCircularMode);
    bool linear = mode == kLinearMode;
    if ((buttons & kAlt) != 0) linear = !linear;
    // Alt swaps to linear from either circular mode, and from linear to plain circular.
    dragMode = linear ? kLinearMode : (mode == kLinearMode ? static_cast<long>(kCircularMode) : mode);
    tracking = true;
    firstPoint = where;
    startValue = withinRange(getValue());
    fine = (buttons & kShift) != 0;
    const float dx = static_cast<float>(where.h) - (static_cast<float>(size.left) + size.width() / 2.0f);
    const float dy = (static_cast<float>(size.top) + size.height() / 2.0f) - static_cast<float>(where.v);
    angleAtStart = std::atan2(dy, dx) * 180.0f / kPi;
    beginEdit();
    // Circular mode jumps to the pointer at once; the other modes wait for movement away from the
    // anchors.
    if (dragMode == kCircularMode) track(context, where, buttons);
}

void CKnob::mouseMoved(CDrawContext* context, CPoint& where, long buttons) {
    if (tracking) track(context, where, buttons);
}

void CKnob::mouseUp(CDrawContext* context, CPoint& where, long buttons) {
    (void)context;
    (void)where;
    (void)buttons;
    if (!tracking) return;
    tracking = false;
    endEdit();
}

void CKnob::track(CDrawContext* context, const CPoint& where, long buttons) {
    float v = getValue();
    if (dragMode == kLinearMode) {
        const bool nowFine = (buttons & kShift) != 0;
        if (nowFine != fine) {
            // Re-anchor, so switching precision mid-drag does not jump.
            fine = nowFine;
            firstPoint = where;
            startValue = withinRange(getValue());
            return;
        }
        // Up and right both raise the value: 50 pixels up add 50 / 200, a quarter of the range, or
        // 2.5 percent with Shift.
        const float diff = static_cast<float>((firstPoint.v - where.v) + (where.h - firstPoint.h));
        const float range = fine ? kLinearRange * kFineFactor : kLinearRange;
        v = startValue + diff / range * (vmax - vmin);
    } else if (dragMode == kCircularMode) {
        v = valueFromPoint(where);
    } else {
        const float dx = static_cast<float>(where.h) - (static_cast<float>(size.left) + size.width() / 2.0f);
        const float dy = (static_cast<float>(size.top) + size.height() / 2.0f) - static_cast<float>(where.v);
        float delta = std::atan2(dy, dx) * 180.0f / kPi - angleAtStart;
        // Undoes the jump of atan2 at 180 degrees: going from 170 to -170 gives -340, which
        // becomes 20, a small counter-clockwise turn that lowers the value.
        if (delta > 180.0f) delta -= 360.0f;
        if (delta < -180.0f) delta += 360.0f;
        v = startValue - delta / kRangeAngle * (vmax - vmin);
        if (std::fabs(delta) > 90.0f) {
            // Keep following a pointer that goes round more than a quarter turn.
            startValue = withinRange(v);
            // Restarting from here keeps the next delta small, well short of the half turn where
            // its direction becomes ambiguous.
            angleAtStart = std::atan2(dy, dx) * 180.0f / kPi;
        }
    }
    v = withinRange(v);
    if (v != getValue()) {
        setValue(v);
        notifyListener(context);
    }
}

bool CKnob::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    (void)where;
    // One notch is worth wheelInc of the whole range. Each wheel event that changes the value is a
    // complete edit of its own.
    const float v = withinRange(withinRange(getValue()) + distance * wheelInc * (vmax - vmin));
    if (v != getValue()) {
        beginEdit();
        setValue(v);
        notifyListener(context);
        endEdit();
    }
    return true;
}
