#pragma once
// Controls: views with a value that report changes made by the mouse to a
// listener. setValue never reports (the program sets values, the mouse
// reports them); a control whose value differs from what it last drew counts
// as dirty and is drawn at the next idle.
//
// Edit gestures: a mouse change is bracketed by beginEdit/endEdit, which the
// frame's editor forwards to the plug-in (AudioEffectX::beginEdit/endEdit)
// for tags that are parameter indices.
//
// Threads: setValue, getValue, setDirty, isDirty may come from any thread
// (they are single atomic stores/loads); everything else is [main thread].

#include <atomic>

#include "platform/vstgui/CGraphics.h"
#include "platform/vstgui/CView.h"

class CBitmap;
class CControl;
class CDrawContext;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    // A control's value was changed by the user. context is never nullptr.
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
};

// A view with a value (0..1 unless min/max are changed), a tag and a listener.
class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, long tag = 0, CBitmap* background = nullptr);
    ~CControl() override;

    virtual void setValue(float val) { value.store(val, std::memory_order_relaxed); }
    virtual float getValue() const { return value.load(std::memory_order_relaxed); }
    void setMin(float val) { vmin = val; }
    float getMin() const { return vmin; }
    void setMax(float val) { vmax = val; }
    float getMax() const { return vmax; }
    // The value a Ctrl+click on a knob sets (0.5 unless changed).
    void setDefaultValue(float val) { defaultValue = val; }
    float getDefaultValue() const { return defaultValue; }
    // Value change per wheel notch (0.1 unless changed).
    void setWheelInc(float val) { wheelInc = val; }
    float getWheelInc() const { return wheelInc; }
    // Limits the value to min..max.
    void bounceValue();
    // v held to min..max; a value that is not a number is min (a control can
    // be given one by its editor, and a user's gesture then starts from min).
    float withinRange(float v) const { return !(v >= vmin) ? vmin : (v > vmax ? vmax : v); }

    void setTag(long val) { tag = val; }
    long getTag() const { return tag; }
    void setListener(CControlListener* l) { listener = l; }
    CControlListener* getListener() const { return listener; }

    // Edit gesture bracket, forwarded to the frame's editor with the tag.
    virtual void beginEdit();
    virtual void endEdit();

    void setDirty(const bool val = true) override;
    bool isDirty() const override;
    void beforeDraw() override;

protected:
    // Tells the listener (if any) that the user changed the value.
    void notifyListener(CDrawContext* context);
    // Draws the background bitmap (transparently when transparency is on).
    void drawBackground(CDrawContext* context, const CRect& rect, const CPoint& offset);

    CControlListener* listener;
    long tag;
    float vmin = 0.0f;
    float vmax = 1.0f;
    float defaultValue = 0.5f;
    float wheelInc = 0.1f;

private:
    std::atomic<float> value{0.0f};
    // The value last drawn, and the one read just before the current drawing:
    // a value set meanwhile by another thread still counts as not drawn.
    std::atomic<float> drawnValue{0.0f};
    float drawingValue = 0.0f;
};

// A rotary knob: the background bitmap (from `offset`) behind, and the handle
// bitmap centred on the point at radius (width / 2 - inset) from the knob's
// centre, at the angle of the value: 225 degrees (down-left) for min, through
// 90 (straight up) for the middle, to -45 (down-right) for max. Without a
// handle bitmap a line from the centre shows the value.
//
// Mouse (left button): Ctrl+click alone sets the default value. Otherwise a
// drag: in linear mode (the editor's knob mode 2) 200 pixels up or right cover
// the whole range, with Shift ten times finer; in circular mode the value
// follows the angle of the pointer around the centre. Alt switches a drag
// from the editor's mode to the other (linear <-> circular). Wheel: wheelInc
// per notch.
class CKnob : public CControl {
public:
    CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0));
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    void mouseMoved(CDrawContext* context, CPoint& where, long buttons) override;
    void mouseUp(CDrawContext* context, CPoint& where, long buttons) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;

    void setInsetValue(long val) { inset = val; }
    long getInsetValue() const { return inset; }
    void setHandleBitmap(CBitmap* handle);
    CBitmap* getHandleBitmap() const { return pHandle; }
    void setColorHandle(const CColor color) { colorHandle = color; }
    void setColorShadowHandle(const CColor color) { colorShadowHandle = color; }
    // Point of the handle's centre for a value (window pixels).
    CPoint handlePoint(float val) const;

private:
    float valueFromPoint(const CPoint& where) const;
    void track(CDrawContext* context, const CPoint& where, long buttons);

    CBitmap* pHandle = nullptr;
    CPoint offset;
    long inset = 3;
    CColor colorHandle = kWhiteCColor;
    CColor colorShadowHandle = kGreyCColor;
    // Drag state, valid between mouse() and mouseUp().
    bool tracking = false;
    long dragMode = kLinearMode;
    CPoint firstPoint;
    float startValue = 0.0f;
    bool fine = false;
    float angleAtStart = 0.0f;
};

// A button that toggles on a click. The background holds two images stacked,
// each the control's height: the upper shows off, the lower on; on means a
// value at or above the middle of min..max. A click sets max when off, min
// when on, and reports.
class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background, long style = 0);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;

private:
    [[maybe_unused]] long style;  // kept as given; an on/off button has no style of its own
};

// A button that reports max (1) when pressed and min (0) when released, both
// with the listener. Two images stacked, heightOfOneImage each, from `offset`:
// released above, pressed below (a height of 0 shows the same picture always).
class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));
    CKickButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    void mouseUp(CDrawContext* context, CPoint& where, long buttons) override;

private:
    CPoint offset;
    CCoord heightOfOneImage;
    bool pressed = false;
};

// Shows one of subPixmaps images stacked in the bitmap (heightOfOneImage
// each, from `offset`): image (int)(value x (subPixmaps - 1) + 0.5), with the
// value limited to 0..1. Takes no mouse.
class CMovieBitmap : public CControl {
public:
    CMovieBitmap(const CRect& size, CControlListener* listener, long tag, long subPixmaps, CCoord heightOfOneImage,
                 CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    long imageIndex() const;

private:
    CPoint offset;
    long subPixmaps;
    CCoord heightOfOneImage;
};

// A rocker with min -1 and max +1. A press on the first half (top half for
// kVertical, left half for kHorizontal) reports -1, on the second half +1;
// the release reports 0. Three images stacked (heightOfOneImage each, from
// `offset`): first half pressed (-1), rest (0), second half pressed (+1).
class CRockerSwitch : public CControl {
public:
    CRockerSwitch(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage, CBitmap* background,
                  const CPoint& offset = CPoint(0, 0), const long style = kHorizontal);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    void mouseUp(CDrawContext* context, CPoint& where, long buttons) override;

private:
    CPoint offset;
    CCoord heightOfOneImage;
    long style;
    bool pressed = false;
};

// A click-to-open picture: invisible while closed (value 0). A left click
// opens it (value 1, reported): the bitmap, from `offset`, is drawn into the
// display rectangle toDisplay above every other view, and the view becomes
// the frame's modal view. The next left click anywhere in the window closes
// it (value 0, reported) and the window under it is drawn again.
class CSplashScreen : public CControl {
public:
    CSplashScreen(const CRect& size, CControlListener* listener, long tag, CBitmap* background, const CRect& toDisplay,
                  const CPoint& offset = CPoint(0, 0));
    ~CSplashScreen() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    // 255 draws the picture opaque (its own alpha still applies), lower fades it.
    void setBitmapTransparency(unsigned char transparency) { bitmapTransparency = transparency; }
    unsigned char getBitmapTransparency() const { return bitmapTransparency; }
    bool isShown() const { return shown; }

private:
    void show(CDrawContext* context, bool open);

    CRect toDisplay;
    CRect keepSize;
    CPoint offset;
    unsigned char bitmapTransparency = 255;
    bool shown = false;
};
