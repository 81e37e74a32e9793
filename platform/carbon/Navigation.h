#pragma once
// Navigation Services: the modal dialogs that let the user choose a file to
// open, or a folder and a name to save under. A dialog is made from creation
// options, run (modal: the call returns when the user has closed it), and
// read through its reply: a valid record holds the selection as a list of
// FSSpec records (the chosen file; for a save dialog the chosen
// folder), and a save dialog also gives the typed name. What shows the
// dialog is the current NavigationDialogs (NavigationDialogs.h).
// [main thread] for everything.

#include "platform/carbon/AppleEvents.h"
#include "platform/carbon/Files.h"
#include "platform/corefoundation/CFString.h"

struct __NavDialog;
using NavDialogRef = __NavDialog*;

using NavDialogOptionFlags = UInt32;
using WindowModality = UInt32;
inline constexpr WindowModality kWindowModalityAppModal = 2;

using TextEncoding = UInt32;

// What a dialog shows. The strings are the caller's: a dialog keeps its own
// references from creation on.
struct NavDialogCreationOptions {
    UInt16 version;
    NavDialogOptionFlags optionFlags;
    CFStringRef clientName;
    CFStringRef windowTitle;
    CFStringRef saveFileName;  // the name a save dialog proposes
    CFStringRef message;
    WindowModality modality;
};

struct NavReplyRecord {
    UInt16 version;
    Boolean validRecord;  // false when the user cancelled
    AEDescList selection;
};

using NavTypeListHandle = void*;
using NavEventUPP = void*;
using NavPreviewUPP = void*;
using NavObjectFilterUPP = void*;

inline constexpr OSStatus kNavInvalidSystemConfigErr = -5696;  // no dialog could be made or shown

OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* options);
OSStatus NavCreateChooseFileDialog(const NavDialogCreationOptions* options, NavTypeListHandle typeList,
                                   NavEventUPP eventProc, NavPreviewUPP previewProc, NavObjectFilterUPP filterProc,
                                   void* clientData, NavDialogRef* outDialog);
OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* options, OSType fileType, OSType fileCreator,
                                NavEventUPP eventProc, void* clientData, NavDialogRef* outDialog);
// Shows the dialog and returns when the user has closed it.
OSStatus NavDialogRun(NavDialogRef dialog);
// The reply of a dialog that has run; dispose of it with NavDisposeReply.
OSStatus NavDialogGetReply(NavDialogRef dialog, NavReplyRecord* reply);
OSStatus NavDisposeReply(NavReplyRecord* reply);
// A save dialog's typed name (owned by the dialog), nullptr when there is none.
CFStringRef NavDialogGetSaveFileName(NavDialogRef dialog);
void NavDialogDispose(NavDialogRef dialog);

// The text encoding of the application's C strings: UTF-8 here, as Linux
// file names and the desktop's dialogs use.
TextEncoding GetApplicationTextEncoding();
