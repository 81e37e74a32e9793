#include "platform/vstgui/CFrame.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/COptionMenu.h"
#include "platform/vstgui/FontCache.h"
#include "platform/vstgui/FrameBackend.h"
#include "platform/vstgui/KitInternal.h"
#include "platform/vstgui/MenuPopup.h"

namespace {

constexpr long kAnyButton = kLButton | kMButton | kRButton;

}  // namespace

CFrame::CFrame(const CRect& rect, void* systemWindow, AEffGUIEditor* editor)
    : CView(CRect(0, 0, std::max(rect.width(), 1L), std::max(rect.height(), 1L))), editor(editor) {
    buffer =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(size.width()), static_cast<int>(size.height()));
    fonts = new vstgui_detail::FontCache();
    pParentFrame = nullptr;
    if (systemWindow != nullptr) {
        const auto parent = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(systemWindow));
        backend = vstgui_detail::createX11Backend(*this, parent);
    }
    // Reached without a system window, or when the X11 backend could not be created, so backend is
    // never null afterwards.
    if (backend == nullptr) backend = new vstgui_detail::OffscreenBackend(size);
    render(size);
    flush();
}

CFrame::~CFrame() {
    // Makes viewDeleted return at once; otherwise a view destroyed by forget would erase itself
    // from views while the loop below walks it.
    inDestructor = true;
    // Comes before the views are released, because the popup refers to its menu and closeMenu
    // still calls setDirty on it.
    closeMenu();
    for (CView* view : views) {
        view->removed();
        view->forget();
    }
    views.clear();
    modalView = nullptr;
    mouseView = nullptr;
    delete backend;
    delete fonts;
    cairo_surface_destroy(buffer);
}

bool CFrame::addView(CView* view) {
    // A view that already has a frame is refused, so it cannot be listed twice or released by two
    // frames.
    if (view == nullptr || view == this || view->getFrame() != nullptr) return false;
    views.push_back(view);
    view->attached(this);
    view->setDirty(true);
    return true;
}

CView* CFrame::getView(long index) const {
    return index >= 0 && index < getNbViews() ? views[static_cast<size_t>(index)] : nullptr;
}

void CFrame::setBackground(CBitmap* background) {
    CView::setBackground(background);
    setDirty(true);
}

void CFrame::setBackgroundColor(const CColor color) {
    backgroundColor = color;
    setDirty(true);
}

bool CFrame::setModalView(CView* view) {
    // The current modal view must be cleared with nullptr before another can take its place;
    // setting the same one again succeeds.
    if (view != nullptr && modalView != nullptr && modalView != view) return false;
    modalView = view;
    return true;
}

long CFrame::getKnobMode() const { return editor != nullptr ? editor->getKnobMode() : kCircularMode; }

bool CFrame::isWindowed() const { return backend->windowed(); }

unsigned long CFrame::getSystemWindowId() const { return backend->windowId(); }

void CFrame::idle() {
    backend->processEvents();
    drawDirty();
    flush();
}

void CFrame::idleWhileModal() {
    backend->processEventsWhileModal();
    drawDirty();
    flush();
}

void CFrame::drawDirty() {
    if (isDirty()) {
        render(size);
        CView::setDirty(false);
    }
    for (CView* view : views) {
        if (view->isDirty()) {
            render(view->getViewRect());
            // Must follow render: for a control this records as drawn the value that beforeDraw
            // sampled during that render.
            view->setDirty(false);
        }
    }
}

// Several renders between two flushes reach the backend as one rectangle that encloses them all.
void CFrame::flush() {
    if (damage.isEmpty()) return;
    backend->present(damage);
    damage = CRect();
}

void CFrame::invalidate(const CRect& rect) { render(rect); }

void CFrame::draw(CDrawContext* context) {
    CRect clip;
    context->getClipRect(clip);
    drawViews(*context, clip);
}

void CFrame::render(const CRect& rect) {
    CRect r = rect;
    r.bound(size);
    if (r.isEmpty()) return;
    cairo_t* cr = cairo_create(buffer);
    {
        // The inner scope ends the context first, since its destructor still calls cairo_restore
        // on cr.
        CDrawContext context(this, cr);
        context.setClipRect(r);
        drawViews(context, r);
    }
    cairo_destroy(cr);
    damage.unite(r);
}

// Paints from back to front within rect: background colour, background bitmap, views in the order
// they were added, the modal view, then the menu if it has no window of its own.
void CFrame::drawViews(CDrawContext& context, const CRect& rect) {
    cairo_t* cr = context.getCairo();
    {
        CDrawContext back(this, cr);
        back.setClipRect(rect);
        back.setFillColor(backgroundColor);
        back.fillRect(rect);
        if (pBackground != nullptr)
            pBackground->draw(&back, CRect(0, 0, pBackground->getWidth(), pBackground->getHeight()));
    }
    auto drawOne = [&](CView* view) {
        CRect clip = view->getViewRect();
        clip.bound(rect);
        if (clip.isEmpty()) return;
        // A view drawn only in part (it overlaps what is redrawn) keeps a
        // pending change pending, so that it is still drawn whole.
        const bool partial = clip != view->getViewRect();
        const bool wasDirty = partial && view->isDirty();
        CDrawContext viewContext(this, cr);
        viewContext.setClipRect(clip);
        view->beforeDraw();
        view->draw(&viewContext);
        if (wasDirty) view->setDirty(true);
    };
    // Iterates views directly, so a view's draw must not add or delete views.
    for (CView* view : views)
        if (view != modalView) drawOne(view);
    if (modalView != nullptr) drawOne(modalView);
    if (popup != nullptr && !backend->popupWindows() && popup->rect().rectOverlap(rect)) {
        CRect clip = popup->rect();
        clip.bound(rect);
        CDrawContext popupContext(this, cr);
        popupContext.setClipRect(clip);
        popup->draw(popupContext);
    }
}

// Searches backwards because later views are drawn on top: where two overlap, the one added last
// gets the event.
CView* CFrame::viewAt(const CPoint& where) const {
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if ((*it)->hitTest(where)) return *it;
    return nullptr;
}

void CFrame::injectMouse(CMouseEventType type, const CPoint& where, long buttons) {
    dispatchMouse(type, where, buttons);
}

void CFrame::injectWheel(const CPoint& where, float distance, long buttons) { dispatchWheel(where, distance, buttons); }

void CFrame::dispatchMouse(CMouseEventType type, const CPoint& where, long buttons) {
    mouseButtons = buttons;
    mouseLocation = where;
    cairo_t* cr = cairo_create(buffer);
    {
        CDrawContext context(this, cr);
        CPoint at = where;
        // An open menu takes every mouse event, so views see none until it closes.
        if (popup != nullptr) {
            bool changed = false;
            const vstgui_detail::MenuPopup::Action action = popup->mouse(type, where, buttons, changed);
            if (action == vstgui_detail::MenuPopup::Action::Close) {
                closeMenu();
            } else if (action == vstgui_detail::MenuPopup::Action::Choose) {
                // Menu and index are copied out first, because closeMenu deletes the popup that
                // holds them.
                COptionMenu* menu = &popup->getMenu();
                const long index = popup->chosen;
                closeMenu();
                menu->choose(&context, index);
            } else if (changed) {
                refreshPopup();
            }
        } else if (type == kMouseDown) {
            // Once a view has the mouse, pressing a second button does not start a new gesture or
            // reach another view.
            if (mouseView == nullptr) {
                // A modal view gets the press wherever it lands, with no hit test.
                CView* target = modalView;
                if (target == nullptr && hitTest(where)) target = viewAt(where);
                if (target != nullptr) {
                    // Set before the call, so that viewDeleted can clear it if the view is deleted
                    // while handling the press.
                    mouseView = target;
                    target->mouse(&context, at, buttons);
                    // If the press opened a menu, the popup will swallow the release; keeping the
                    // view here would leave it waiting for a mouseUp.
                    if (popup != nullptr) mouseView = nullptr;
                }
            }
        } else if (mouseView != nullptr) {
            CView* view = mouseView;
            if (type == kMouseMoved) {
                view->mouseMoved(&context, at, buttons);
            } else {
                // The view keeps the mouse while another button is down: with left and right held,
                // releasing right still calls mouseUp but leaves mouseView set. Modifier bits are
                // masked out, so a held key does not prolong the gesture.
                if ((buttons & kAnyButton) == 0) mouseView = nullptr;
                view->mouseUp(&context, at, buttons);
            }
        }
    }
    cairo_destroy(cr);
    drawDirty();
    flush();
}

void CFrame::dispatchWheel(const CPoint& where, float distance, long buttons) {
    mouseButtons = buttons;
    mouseLocation = where;
    // The wheel is ignored while a menu is open or a drag is under way, so it cannot change a
    // value in the middle of a gesture.
    if (popup != nullptr || mouseView != nullptr) return;
    CView* target = modalView;
    if (target == nullptr && hitTest(where)) target = viewAt(where);
    if (target == nullptr) return;
    cairo_t* cr = cairo_create(buffer);
    {
        CDrawContext context(this, cr);
        target->onWheel(&context, where, distance);
    }
    cairo_destroy(cr);
    drawDirty();
    flush();
}

bool CFrame::savePng(const char* path) const {
    if (path == nullptr) return false;
    cairo_surface_flush(buffer);
    return cairo_surface_write_to_png(buffer, path) == CAIRO_STATUS_SUCCESS;
}

CColor CFrame::getPixel(CCoord x, CCoord y) const { return vstgui_detail::pixelAt(buffer, x, y); }

COptionMenu* CFrame::getOpenMenu() const { return popup != nullptr ? &popup->getMenu() : nullptr; }

bool CFrame::getOpenMenuEntryRect(long index, CRect& rect) const {
    if (popup == nullptr || index < 0 || index >= popup->getMenu().getNbEntries()) return false;
    rect = popup->entryRect(index);
    return true;
}

void CFrame::openMenu(COptionMenu* menu) {
    if (menu == nullptr || inDestructor) return;
    // Only one popup exists at a time, so an earlier menu is closed before popup is overwritten.
    closeMenu();
    popup = new vstgui_detail::MenuPopup(*menu);
    cairo_t* cr = cairo_create(buffer);
    {
        CDrawContext context(this, cr);
        popup->layout(context, backend->popupBounds());
    }
    cairo_destroy(cr);
    if (backend->popupWindows())
        backend->popupOpened(*popup);
    else
        render(popup->rect());
    menu->setDirty(true);
}

void CFrame::closeMenu() {
    if (popup == nullptr) return;
    // Area and menu are read while the popup still exists; both are needed after it is deleted.
    const CRect area = popup->rect();
    COptionMenu* menu = &popup->getMenu();
    if (backend->popupWindows()) backend->popupClosed();
    delete popup;
    // Cleared before the render below, or drawViews would try to paint the deleted popup again.
    popup = nullptr;
    if (!backend->popupWindows()) render(area);
    menu->setDirty(true);
}

void CFrame::refreshPopup() {
    if (popup == nullptr) return;
    if (backend->popupWindows())
        backend->popupChanged(*popup);
    else
        render(popup->rect());
}

void CFrame::menuChanged(COptionMenu* menu) {
    if (popup == nullptr || &popup->getMenu() != menu) return;
    // The old area is kept because the menu may shrink or move: rendering it restores what the
    // popup no longer covers, and refreshPopup then draws the new area.
    const CRect before = popup->rect();
    cairo_t* cr = cairo_create(buffer);
    {
        CDrawContext context(this, cr);
        popup->relayout(context);
    }
    cairo_destroy(cr);
    if (!backend->popupWindows()) render(before);
    refreshPopup();
}

// Drops the frame's pointers to a view that is going away, so that no later event or redraw
// reaches it.
void CFrame::viewDeleted(CView* view) {
    if (inDestructor) return;
    if (view == mouseView) mouseView = nullptr;
    if (view == modalView) modalView = nullptr;
    std::erase(views, view);
}
