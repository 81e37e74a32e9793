/*
 * Controls that show one of several images stacked in a background bitmap, chosen by the current
 * value, and a splash screen that opens over its frame. A press on a button or switch brackets its
 * change with beginEdit and endEdit and notifies the listener after setting the value. The on/off
 * button does all this in one mouse call, while the kick button and rocker switch keep the gesture
 * open until mouseUp. The splash screen sends no gesture and only notifies.
 */
#include <algorithm>

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CControls.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"

// COnOffButton

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background, long style)
    : CControl(size, listener, tag, background), style(style) {}

void COnOffButton::draw(CDrawContext* context) {
    // The middle of the range counts as on: with 0 to 1, a value of 0.5 shows the second image,
    // one control height further down.
    const bool on = getValue() >= (vmin + vmax) / 2.0f;
    drawBackground(context, size, CPoint(0, on ? size.height() : 0));
    setDirty(false);
}

void COnOffButton::mouse(CDrawContext* context, CPoint& where, long buttons) {
    (void)where;
    if ((buttons & kLButton) == 0) return;
    const bool on = getValue() >= (vmin + vmax) / 2.0f;
    beginEdit();
    setValue(on ? vmin : vmax);
    notifyListener(context);
    endEdit();
}

// CKickButton

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                         CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset), heightOfOneImage(heightOfOneImage) {}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         const CPoint& offset)
    : CKickButton(size, listener, tag, size.height(), background, offset) {}

void CKickButton::draw(CDrawContext* context) {
    const bool down = getValue() >= (vmin + vmax) / 2.0f;
    drawBackground(context, size, CPoint(offset.h, offset.v + (down ? heightOfOneImage : 0)));
    setDirty(false);
}

void CKickButton::mouse(CDrawContext* context, CPoint& where, long buttons) {
    (void)where;
    // A further press while the button is held would begin a second gesture, though mouseUp ends
    // only one.
    if ((buttons & kLButton) == 0 || pressed) return;
    pressed = true;
    beginEdit();
    setValue(vmax);
    notifyListener(context);
}

void CKickButton::mouseUp(CDrawContext* context, CPoint& where, long buttons) {
    (void)where;
    (void)buttons;
    // Without a press of its own there is no gesture to end.
    if (!pressed) return;
    pressed = false;
    setValue(vmin);
    notifyListener(context);
    endEdit();
}

// CMovieBitmap

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                           CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background),
      offset(offset),
      subPixmaps(std::max(subPixmaps, 1L)),
      heightOfOneImage(heightOfOneImage) {}

// Maps a value from 0 to 1 to the nearest image. With five images, 0.6 gives 0.6 * 4 + 0.5 = 2.9,
// cut to index 2. The constructor keeps subPixmaps at 1 or more, so the upper bound is never
// negative.
long CMovieBitmap::imageIndex() const {
    float v = getValue();
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(v >= 0.0f)) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    return std::clamp(static_cast<long>(v * static_cast<float>(subPixmaps - 1) + 0.5f), 0L, subPixmaps - 1);
}

void CMovieBitmap::draw(CDrawContext* context) {
    CRect r = size;
    // A view taller than one image would otherwise show part of the next one below it.
    if (heightOfOneImage > 0 && heightOfOneImage < r.height()) r.setHeight(heightOfOneImage);
    drawBackground(context, r, CPoint(offset.h, offset.v + imageIndex() * heightOfOneImage));
    setDirty(false);
}

// CRockerSwitch

CRockerSwitch::CRockerSwitch(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                             CBitmap* background, const CPoint& offset, const long style)
    : CControl(size, listener, tag, background), offset(offset), heightOfOneImage(heightOfOneImage), style(style) {
    // The range is centred on 0, the rest position between the two pressed ends.
    vmin = -1.0f;
    vmax = 1.0f;
}

void CRockerSwitch::draw(CDrawContext* context) {
    const float v = getValue();
    const long image = v < -0.5f ? 0 : (v > 0.5f ? 2 : 1);
    drawBackground(context, size, CPoint(offset.h, offset.v + image * heightOfOneImage));
    setDirty(false);
}

void CRockerSwitch::mouse(CDrawContext* context, CPoint& where, long buttons) {
    if ((buttons & kLButton) == 0 || pressed) return;
    // The middle belongs to the second half: with top 100 and height 40, v = 119 gives vmin and v
    // = 120 gives vmax.
    const bool firstHalf =
        (style & kVertical) != 0 ? where.v < size.top + size.height() / 2 : where.h < size.left + size.width() / 2;
    pressed = true;
    beginEdit();
    setValue(firstHalf ? vmin : vmax);
    notifyListener(context);
}

void CRockerSwitch::mouseUp(CDrawContext* context, CPoint& where, long buttons) {
    (void)where;
    (void)buttons;
    if (!pressed) return;
    pressed = false;
    // Springs back to the middle of the range, which is 0 for -1 to 1.
    setValue((vmin + vmax) / 2.0f);
    notifyListener(context);
    endEdit();
}

// CSplashScreen

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                             const CRect& toDisplay, const CPoint& offset)
    : CControl(size, listener, tag, background), toDisplay(toDisplay), keepSize(size), offset(offset) {}

CSplashScreen::~CSplashScreen() {
    // Takes this view out of the frame, which would otherwise keep a pointer to a deleted object.
    if (shown && pParentFrame != nullptr && pParentFrame->getModalView() == this) pParentFrame->setModalView(nullptr);
}

void CSplashScreen::draw(CDrawContext* context) {
    if (shown && pBackground != nullptr) {
        if (bitmapTransparency == 255 && !transparencyEnabled)
            pBackground->draw(context, toDisplay, offset);
        else
            pBackground->drawAlphaBlend(context, toDisplay, offset, bitmapTransparency);
    }
    setDirty(false);
}

void CSplashScreen::mouse(CDrawContext* context, CPoint& where, long buttons) {
    (void)where;
    if ((buttons & kLButton) == 0) return;
    show(context, !shown);
}

void CSplashScreen::show(CDrawContext* context, bool open) {
    if (open) {
        // If the frame refuses the modal view, the splash stays closed with its size and value
        // unchanged, and the listener hears nothing.
        if (pParentFrame != nullptr && !pParentFrame->setModalView(this)) return;
        shown = true;
        // Saved before size is replaced, because closing restores it from here.
        keepSize = size;
        size = toDisplay;
        setValue(vmax);
        if (pParentFrame != nullptr) pParentFrame->invalidate(toDisplay);
    } else {
        shown = false;
        if (pParentFrame != nullptr) pParentFrame->setModalView(nullptr);
        size = keepSize;
        setValue(vmin);
        if (pParentFrame != nullptr) {
            // Both areas need redrawing: the one the splash covered and the one the control
            // returns to, which may lie elsewhere.
            pParentFrame->invalidate(toDisplay);
            pParentFrame->invalidate(keepSize);
        }
    }
    setDirty(false);
    notifyListener(context);
}
