/*
 * Connects a plug-in with its editor: construction registers the editor with the effect, and from
 * then on idle calls go to the frame and edit gestures to the plug-in.
 */
#include "platform/vstgui/AEffGUIEditor.h"

#include "platform/vst/AudioEffectX.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/KitInternal.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {
    vstgui_detail::findModuleBundle();
    if (effect != nullptr) effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() {
    delete frame;
    frame = nullptr;
    // Clears the pointer only if it still names this editor, so a successor that has registered
    // meanwhile stays in place.
    if (effect != nullptr && effect->getEditor() == this) effect->setEditor(nullptr);
}

bool AEffGUIEditor::getRect(ERect** ppRect) {
    if (ppRect == nullptr) return false;
    *ppRect = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    systemWindow = ptr;
    return true;
}

void AEffGUIEditor::close() {
    delete frame;
    frame = nullptr;
    systemWindow = nullptr;
}

void AEffGUIEditor::idle() {
    if (frame != nullptr) frame->idle();
}

bool AEffGUIEditor::setKnobMode(int32_t val) {
    knobMode = val;
    return true;
}

namespace {

AudioEffectX* gestureTarget(AudioEffect* effect, long index) {
    if (effect == nullptr || index < 0 || index >= effect->getAeffect()->numParams) return nullptr;
    // Yields nullptr for an effect that is not an AudioEffectX, and the callers then drop the
    // gesture.
    return dynamic_cast<AudioEffectX*>(effect);
}

}  // namespace

void AEffGUIEditor::beginEdit(long index) {
    if (AudioEffectX* fx = gestureTarget(effect, index)) fx->beginEdit(static_cast<int32_t>(index));
}

void AEffGUIEditor::endEdit(long index) {
    if (AudioEffectX* fx = gestureTarget(effect, index)) fx->endEdit(static_cast<int32_t>(index));
}
