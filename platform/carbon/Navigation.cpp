/*
 * Builds open and save dialogs from creation options, hands each run to the current
 * NavigationDialogs and turns the path it gives into a reply. All state sits in the dialog record:
 * creation fills in the strings, NavDialogRun stores the outcome and the path, and
 * NavDialogGetReply and NavDialogGetSaveFileName read them, so these two have nothing to give
 * before a run. A dialog can be run again, and a new run replaces the results of the one before.
 */
#include "platform/carbon/Navigation.h"

#include <string>

#include "platform/carbon/NavigationDialogs.h"

struct __NavDialog {
    bool save = false;
    CFStringRef windowTitle = nullptr;
    CFStringRef message = nullptr;
    CFStringRef saveFileName = nullptr;
    bool ran = false;
    NavOutcome outcome = NavOutcome::Cancelled;
    std::string chosen;  // what the dialog gave
    // Owned by the dialog: the next run replaces it and NavDialogDispose releases it, so a caller
    // that needs it longer must retain it.
    CFStringRef typedName = nullptr;  // save dialogs: the name part of it
};

namespace {

CFStringRef keep(CFStringRef text) { return text != nullptr ? static_cast<CFStringRef>(CFRetain(text)) : nullptr; }
// Nulls the field after the release, so dropping it a second time does nothing.
void drop(CFStringRef& text) {
    if (text != nullptr) CFRelease(text);
    text = nullptr;
}
std::string utf8(CFStringRef text) {
    if (text == nullptr) return {};
    const char* direct = CFStringGetCStringPtr(text, kCFStringEncodingUTF8);
    return direct != nullptr ? direct : std::string();
}

NavDialogRef makeDialog(const NavDialogCreationOptions* options, bool save) {
    auto* dialog = new __NavDialog;
    dialog->save = save;
    if (options != nullptr) {
        dialog->windowTitle = keep(options->windowTitle);
        dialog->message = keep(options->message);
        // Only a save dialog takes the proposed name.
        if (save) dialog->saveFileName = keep(options->saveFileName);
    }
    return dialog;
}

}  // namespace

OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* options) {
    if (options == nullptr) return paramErr;
    *options = NavDialogCreationOptions{};
    options->modality = kWindowModalityAppModal;
    return noErr;
}

OSStatus NavCreateChooseFileDialog(const NavDialogCreationOptions* options, NavTypeListHandle, NavEventUPP,
                                   NavPreviewUPP, NavObjectFilterUPP, void*, NavDialogRef* outDialog) {
    if (outDialog == nullptr) return paramErr;
    *outDialog = makeDialog(options, false);
    return noErr;
}

OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* options, OSType, OSType, NavEventUPP, void*,
                                NavDialogRef* outDialog) {
    if (outDialog == nullptr) return paramErr;
    *outDialog = makeDialog(options, true);
    return noErr;
}

OSStatus NavDialogRun(NavDialogRef dialog) {
    if (dialog == nullptr) return paramErr;
    NavRequest request;
    request.save = dialog->save;
    request.message = utf8(dialog->message);
    request.title = utf8(dialog->windowTitle);
    request.defaultName = utf8(dialog->saveFileName);
    // The results of an earlier run go first, so a cancelled second run leaves no old name behind.
    dialog->chosen.clear();
    drop(dialog->typedName);
    dialog->outcome = currentNavigationDialogs().run(request, &dialog->chosen);
    dialog->ran = true;
    if (dialog->outcome == NavOutcome::Chosen && dialog->save) {
        const size_t slash = dialog->chosen.rfind('/');
        // The name is what follows the last slash: /home/x.txt gives x.txt, and a path without a
        // slash is taken whole.
        const std::string name = slash == std::string::npos ? dialog->chosen : dialog->chosen.substr(slash + 1);
        dialog->typedName = CFStringCreateWithCString(nullptr, name.c_str(), kCFStringEncodingUTF8);
    }
    // Cancelling is not an error here; it shows only as an invalid record in the reply.
    return dialog->outcome == NavOutcome::Unavailable ? kNavInvalidSystemConfigErr : noErr;
}

OSStatus NavDialogGetReply(NavDialogRef dialog, NavReplyRecord* reply) {
    if (reply == nullptr) return paramErr;
    *reply = NavReplyRecord{};
    // Set before the early return, so a reply without a choice can also go to NavDisposeReply.
    reply->selection = AEDesc{typeNull, nullptr};
    if (dialog == nullptr || !dialog->ran || dialog->outcome != NavOutcome::Chosen) return noErr;
    reply->validRecord = true;
    // The selection: the chosen file, or for a save dialog its folder. A path
    // that names no item (relative, or with too long a name) leaves it empty.
    std::string item = dialog->chosen;
    if (dialog->save) {
        const size_t slash = item.rfind('/');
        // A slash at index 0 is the root folder itself: /x.txt gives /, where cutting at 0 would
        // leave nothing, while /a/x.txt gives /a.
        item = slash == std::string::npos ? std::string() : (slash == 0 ? "/" : item.substr(0, slash));
    }
    // The record stays valid when no place is found, so a valid reply can have an empty selection.
    FSSpec place{};
    if (carbon_detail::placeOfPath(item.c_str(), &place))
        carbon_detail::appendItem(&reply->selection, typeFSS, &place, sizeof place);
    return noErr;
}

OSStatus NavDisposeReply(NavReplyRecord* reply) {
    if (reply == nullptr) return paramErr;
    AEDisposeDesc(&reply->selection);
    reply->validRecord = false;
    return noErr;
}

CFStringRef NavDialogGetSaveFileName(NavDialogRef dialog) { return dialog != nullptr ? dialog->typedName : nullptr; }

void NavDialogDispose(NavDialogRef dialog) {
    if (dialog == nullptr) return;
    drop(dialog->windowTitle);
    drop(dialog->message);
    drop(dialog->saveFileName);
    drop(dialog->typedName);
    delete dialog;
}

TextEncoding GetApplicationTextEncoding() { return kCFStringEncodingUTF8; }
