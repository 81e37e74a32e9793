/*
 * Draws a text box and builds on it a menu whose value is the index of its current entry. A click
 * only asks the frame to open the list; the pick comes back later through choose, which selects
 * the entry and reports it to the listener. Changes to the entries keep three things in step: the
 * text vector, the atomic count that index checks from other threads read, and vmax, the last
 * valid index. The frame is told as well, so that an open list follows.
 */
#include "platform/vstgui/COptionMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/FontCache.h"

// CParamDisplay

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, const long style)
    : CControl(size, nullptr, 0, background), style(style) {}

void CParamDisplay::setFont(CFont font, long size) {
    // A font number outside the table falls back to kSystemFont, and the default size is then
    // looked up for that corrected number.
    fontID = (font < 0 || font >= kNumStandardFonts) ? kSystemFont : font;
    fontSize = size > 0 ? size : vstgui_detail::fontDefaultSize(fontID);
    setDirty(true);
}

void CParamDisplay::draw(CDrawContext* context) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(getValue()));
    drawText(context, text);
    setDirty(false);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text) {
    if ((style & kNoDrawStyle) != 0) return;
    if (pBackground != nullptr) {
        drawBackground(context, size, CPoint());
    } else {
        context->setFillColor(backColor);
        context->fillRect(size);
    }
    if ((style & kNoFrame) == 0) {
        context->setLineWidth(1);
        context->setFrameColor(frameColor);
        context->drawRect(size);
    }
    // A menu with no entries passes a null text, so it still shows its background and frame.
    if ((style & kNoTextStyle) != 0 || text == nullptr) return;
    context->setFont(fontID, fontSize, txtFace);
    // The shadow goes first so that the real text covers it where the two overlap.
    if ((style & kShadowText) != 0) {
        CRect shadow = size;
        shadow.offset(1, 1);
        context->setFontColor(shadowColor);
        context->drawString(text, shadow, false, horiAlign);
    }
    context->setFontColor(fontColor);
    context->drawString(text, size, false, horiAlign);
}

// COptionMenuScheme

COptionMenuScheme::COptionMenuScheme() = default;

void COptionMenuScheme::setColors(const CColor backgroundColor, const CColor selectionColor, const CColor textColor,
                                  const CColor hiliteTextColor, const CColor disableTextColor) {
    background = backgroundColor;
    selection = selectionColor;
    text = textColor;
    hiliteText = hiliteTextColor;
    disableText = disableTextColor;
}

void COptionMenuScheme::setFont(CFont newFont, long size) {
    font = (newFont < 0 || newFont >= kNumStandardFonts) ? kSystemFont : newFont;
    fontSize = size > 0 ? size : vstgui_detail::fontDefaultSize(font);
}

// COptionMenu

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         CBitmap* bgWhenClick, const long style)
    : CParamDisplay(size, background, style), bgWhenClick(bgWhenClick) {
    setListener(listener);
    setTag(tag);
    if (bgWhenClick != nullptr) bgWhenClick->remember();
    vmax = 0.0f;
}

COptionMenu::~COptionMenu() {
    // The list must close before the menu is gone, since the frame would otherwise still have it
    // open.
    if (pParentFrame != nullptr && pParentFrame->getOpenMenu() == this) pParentFrame->closeMenu();
    if (scheme != nullptr) scheme->forget();
    if (bgWhenClick != nullptr) bgWhenClick->forget();
}

bool COptionMenu::addEntry(const char* txt, long index) {
    if (txt == nullptr) return false;
    // The current index is not moved along: with B selected in A, B, inserting at 0 leaves index
    // 1, which is now A.
    if (index < 0 || index >= static_cast<long>(entries.size()))
        entries.emplace_back(txt);
    else
        entries.insert(entries.begin() + index, std::string(txt));
    nbEntries.store(static_cast<long>(entries.size()), std::memory_order_relaxed);
    vmax = static_cast<float>(entries.size() - 1);
    setDirty(true);
    if (pParentFrame != nullptr) pParentFrame->menuChanged(this);
    return true;
}

bool COptionMenu::setEntry(long index, const char* txt) {
    if (txt == nullptr || index < 0 || index >= static_cast<long>(entries.size())) return false;
    std::string& entry = entries[static_cast<size_t>(index)];
    if (entry == txt) return true;
    entry.assign(txt);
    // The closed box shows just the current entry, so a change to another one needs no redraw of
    // it.
    if (index == getCurrent()) setDirty(true);
    if (pParentFrame != nullptr) pParentFrame->menuChanged(this);
    return true;
}

bool COptionMenu::getEntry(long index, char* txt) const {
    if (txt == nullptr) return false;
    txt[0] = 0;
    if (index < 0 || index >= static_cast<long>(entries.size())) return false;
    const std::string& entry = entries[static_cast<size_t>(index)];
    // The caller's buffer needs 256 bytes: a 300 character entry is cut to 255 plus the
    // terminator.
    const size_t n = std::min<size_t>(entry.size(), 255);
    std::memcpy(txt, entry.data(), n);
    txt[n] = 0;
    return true;
}

const char* COptionMenu::getEntryText(long index) const {
    if (index < 0 || index >= static_cast<long>(entries.size())) return nullptr;
    return entries[static_cast<size_t>(index)].c_str();
}

bool COptionMenu::removeEntry(long index) {
    if (index < 0 || index >= static_cast<long>(entries.size())) return false;
    entries.erase(entries.begin() + index);
    nbEntries.store(static_cast<long>(entries.size()), std::memory_order_relaxed);
    vmax = entries.empty() ? 0.0f : static_cast<float>(entries.size() - 1);
    const long current = getCurrent();
    // Selects the first entry when the index has run off the end: with three entries and index 2,
    // removing one leaves two, so 2 becomes 0. The base class is called directly because this
    // class's setValue rejects 0 once the list is empty.
    if (current >= static_cast<long>(entries.size())) CControl::setValue(0.0f);
    setDirty(true);
    if (pParentFrame != nullptr) {
        if (entries.empty() && pParentFrame->getOpenMenu() == this)
            pParentFrame->closeMenu();
        else
            pParentFrame->menuChanged(this);
    }
    return true;
}

bool COptionMenu::removeAllEntry() {
    entries.clear();
    nbEntries.store(0, std::memory_order_relaxed);
    vmax = 0.0f;
    CControl::setValue(0.0f);
    setDirty(true);
    if (pParentFrame != nullptr && pParentFrame->getOpenMenu() == this) pParentFrame->closeMenu();
    return true;
}

bool COptionMenu::setCurrent(long index, bool countSeparator) {
    (void)countSeparator;
    if (index < 0 || index >= getNbEntries()) return false;
    CControl::setValue(static_cast<float>(index));
    return true;
}

long COptionMenu::getCurrent(char* txt, bool countSeparator) const {
    (void)countSeparator;
    const long current = static_cast<long>(getValue());
    if (txt != nullptr) getEntry(current, txt);
    return current;
}

void COptionMenu::setValue(float val) {
    // The negated test rejects NaN along with negative values, and an empty menu rejects
    // everything. The fraction is dropped below, so 2.7 selects entry 2.
    if (!(val >= 0.0f) || val >= static_cast<float>(getNbEntries())) return;
    CControl::setValue(static_cast<float>(static_cast<long>(val)));
}

void COptionMenu::setNbItemsPerColumn(long val) { nbItemsPerColumn = std::max(val, 1L); }

long COptionMenu::getNbColumns() const {
    const long n = getNbEntries();
    // Rounds up: 10 entries in columns of 4 give 13 / 4 = 3. The divisor is at least 1 because
    // setNbItemsPerColumn clamps it.
    return n == 0 ? 0 : (n + nbItemsPerColumn - 1) / nbItemsPerColumn;
}

void COptionMenu::setScheme(COptionMenuScheme* newScheme) {
    // Taking the new reference first keeps the scheme alive when the same one is set again.
    if (newScheme != nullptr) newScheme->remember();
    if (scheme != nullptr) scheme->forget();
    scheme = newScheme;
}

void COptionMenu::draw(CDrawContext* context) {
    const bool open = pParentFrame != nullptr && pParentFrame->getOpenMenu() == this;
    CBitmap* keep = pBackground;
    // The bitmap is swapped in just for drawText, which reads pBackground, and put back
    // afterwards. No references change hands, so the restore must not be skipped.
    if (open && bgWhenClick != nullptr) pBackground = bgWhenClick;
    drawText(context, getEntryText(getCurrent()));
    pBackground = keep;
    setDirty(false);
}

void COptionMenu::mouse(CDrawContext* context, CPoint& where, long buttons) {
    (void)context;
    (void)where;
    // An empty menu never opens, nor does one that is not in a frame.
    if ((buttons & kLButton) == 0 || getNbEntries() == 0 || pParentFrame == nullptr) return;
    pParentFrame->openMenu(this);
}

void COptionMenu::choose(CDrawContext* context, long index) {
    if (index < 0 || index >= getNbEntries()) return;
    beginEdit();
    // Picking the entry that is already current is reported too, since the old index is not
    // compared.
    setCurrent(index);
    notifyListener(context);
    endEdit();
}
