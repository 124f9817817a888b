/*
 * Keeps the print dialogs' core contexts in a fixed table of slots and takes a context through its
 * life, from creation to release. Initialize stores the session, and from then on the session
 * accessors find the context by a linear search of the table. It also gathers the queue's model,
 * printer and encryption settings, lets the pane build its own context through the vtable, and
 * ends in a sync that loads the pane. Later syncs with reinitialize false go the other way and
 * save the pane's settings. Release takes the context apart and empties its slot.
 */
#include "PDECoreContext.h"

#include "CFHelpers.h"
#include "PDEConstraintPPD.h"
#include "PDECoreContextRecord.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEDeviceView.h"
#include "PDEPPDAccess.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PrinterModels.h"

#include <new>
#include <sys/stat.h>
#include <time.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

namespace {
// A null entry is a free slot. Entries are not moved, so a context keeps its index for its whole
// life.
PDECoreContext* globalContext[kPDEMaxContexts] = {};

// Compares addresses only and does not read through the pointer, so it can be asked about a handle
// that is not in the table; the answer is then -1.
int SlotOf(const PDECoreContext* context) {
    if (!context) return -1;
    for (int i = 0; i < kPDEMaxContexts; ++i)
        if (globalContext[i] == context) return i;
    return -1;
}

// A null session is turned away before the search, because a context that is not yet initialized
// holds a null session and would match it. If two contexts share a session, the lower slot wins.
int SlotOfSession(PMPrintSession session) {
    if (!session) return -1;
    for (int i = 0; i < kPDEMaxContexts; ++i)
        if (globalContext[i] && globalContext[i]->session == session) return i;
    return -1;
}
}  // namespace

// Takes the lowest free slot, and returns null with the table unchanged when there is none or
// memory runs out. The new context has no session yet, so until PDECoreOnInitialize it is found by
// handle or index but not by the session accessors.
PDECoreContext* PDECoreCreateContext(const CFStringRef& paneName, const PluginVTable* vtable) {
    for (int i = 0; i < kPDEMaxContexts; ++i) {
        if (globalContext[i]) continue;
        auto* context = new (std::nothrow) PDECoreContext;
        if (!context) return nullptr;
        context->vtable = vtable;
        context->paneName = paneName;
        // The title starts as a copy of the pane name, so that Prologue has a string to lend
        // before the pane supplies its own.
        context->title = CFStringCreateMutableCopy(paneName ? paneName : CFSTR(""));
        globalContext[i] = context;
        return context;
    }
    return nullptr;
}

// The cast proves nothing by itself; the pointer is handed on only after SlotOf has found the same
// address in the table.
PDECoreContext* PDECoreContextFromHandle(PDEContext handle) {
    auto* context = static_cast<PDECoreContext*>(handle);
    return SlotOf(context) >= 0 ? context : nullptr;
}

// Null outputs are skipped. The title goes out as a plain pointer to the context's own string, so
// it lasts no longer than the context.
OSStatus PDECoreOnPrologue(PDECoreContext* context, PDEOSType* creator, CFObject** optionKind, CFObject** title,
                           uint32_t* maxWidth, uint32_t* maxHeight) {
    if (creator) *creator = PDECoreGetPaneCode();
    if (optionKind) *optionKind = PDECoreGetGlobalBundleID().get();
    if (title) *title = context ? context->title.get() : nullptr;
    if (maxWidth) *maxWidth = kPDEMaxPaneWidth;
    if (maxHeight) *maxHeight = kPDEMaxPaneHeight;
    return kPDENoErr;
}

// Runs its steps in a fixed order, because later ones use what earlier ones stored. A refusal
// after the first check leaves the fields set so far in place, the session among them, so the
// context can still be found by session until it is released.
OSStatus PDECoreOnInitialize(PDECoreContext* context, uint32_t* flags, PDECallback /*callback*/,
                             ControlRef userPane, PMPrintSession session) {
    // 1-2. The dialog's pane, window and session.
    if (!context || !session) return kPDENotThisSession;
    context->userPane = userPane;
    context->window = GetControlOwner(userPane);
    context->session = session;
    if (flags) *flags = 0;

    // 3. The queue's PPD.
    ppd_file_t* ppd = nullptr;
    // Success without a file counts as a refusal too, since the model check reads the strings
    // through ppd.
    if (GetPPDReference(session, &ppd) != kPDENoErr || !ppd) return kPDENotThisSession;

    // 4. A supported model, and the pane enabled for it.
    SInt32 row = -1;
    if (!MyPPDModelIsSupported(ppd->manufacturer, ppd->modelname, &row)) return kPDENotThisSession;
    context->modelKey = MyPPDModelGetJobTicketKey(row);
    // The pane has to be switched on explicitly: no pane name, no boolean under Enable, and false
    // all refuse the session.
    CFBooleanRef enable =
        context->paneName ? CFAsBoolean(PDECoreCopyCustomInfoValue({context->paneName->text, "Enable"})) : nullptr;
    if (!enable || !enable->value) return kPDENotThisSession;

    // 5. The print queue; a session without a current printer is not refused.
    PMPrinter printer = nullptr;
    if (PMSessionGetCurrentPrinter(session, &printer) == kPMNoError && printer)
        context->printerID = PMPrinterGetID(printer);

    // 6-7. Encryption settings.
    context->encryptTargetKeys = CFAsArray(PDECoreCopyCustomInfoValue({"EncryptTargetKeys"}));
    // The row that MyPPDModelIsSupported filled in picks the model for these lookups, as it did
    // for modelKey, so they have to stay behind that check.
    context->cipherType = MyPPDModelGetEncryptionType(row);
    context->keyID = MyPPDModelGetEncryptionKeyID(row);
    context->modelID = MyPPDModelGetEncryptionModelID(row);

    // 8-9. The pane's own context and title.
    const PluginVTable* vt = context->vtable;
    // A pane without CreateContext is accepted; its paneContext stays null and is passed as null
    // to the later vtable calls.
    if (vt && vt->CreateContext && vt->CreateContext(&context->paneContext, session) != kPDENoErr)
        return kPDENotThisSession;
    if (vt && vt->GetTitle) {
        CFStringRef paneTitle;
        // The text is replaced inside the existing string rather than by assigning a new one, so
        // the pointer lent at Prologue shows the new title. An error or a null title keeps the
        // pane name.
        if (vt->GetTitle(context->paneContext, &paneTitle) == kPDENoErr && paneTitle)
            CFStringReplaceAll(context->title, paneTitle);
    }

    // 10-12.
    context->initialized = true;
    PDECoreInstallEventHandlers(context);
    // The result is not needed here: PDECoreOnOpen embeds the frame again while embedded is false.
    PDECoreEmbedFrame(context);

    // 13.
    return PDECoreOnSync(context, session, true);
}

// With reinitialize true the pane is loaded, first from the model dictionary and then from the
// per-user settings. With false the pane is saved to both, and the per-user file is written.
OSStatus PDECoreOnSync(PDECoreContext* context, PMPrintSession session, bool reinitialize) {
    if (!context) return kPDEParamErr;
    // Stored before the calls below, because helpers such as PDECoreSyncUserPListTimeStamp look
    // the context up by this session.
    context->session = session;

    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    PMTicketRef ticket = 0;
    OSStatus result = GetTicket(session, kPMPrintSettingsTicketKey, &ticket);
    CFMutableDictionaryRef ppdDict;
    if (result == kPDENoErr) PMTicketGetPPDDict(ticket, &ppdDict);

    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    const PluginVTable* vt = context->vtable;
    void* pane = context->paneContext;

    if (reinitialize) {
        if (vt && vt->LoadData) {
            if (model) result = vt->LoadData(pane, model, kPDETargetModelDictionary);
            // The per-user settings come second, so a pane that reads the same key from both ends
            // up with the user's value. The status of this load is the one returned.
            result = vt->LoadData(pane, user, kPDETargetUserPList);
            // Marks the file as known, so that PDECoreIsUserPListUpdated reports only a later
            // write.
            PDECoreSyncUserPListTimeStamp(session);
            // What the pane now holds is saved straight back, so the model dictionary and the
            // ticket's PPD dictionary follow the loaded settings before the user changes anything.
            if (model && vt->SaveData) {
                vt->SaveData(pane, model, kPDETargetModelDictionary);
                CFDictionaryMapToDictionary(model, ppdDict);
            }
        }
    } else {
        if (vt && vt->SaveData) {
            // The pane's first error is the Sync's answer (a value it could
            // not store in the model dictionary, then in the per-user
            // file), then a save of the file that fails.
            OSStatus saved = kPDENoErr;
            if (model) {
                saved = vt->SaveData(pane, model, kPDETargetModelDictionary);
                CFDictionaryMapToDictionary(model, ppdDict);
            }
            // All the saves run even if an earlier one fails. If the model save gives error A and
            // the file write error C, A is returned; if only the write fails, C is.
            const OSStatus own = vt->SaveData(pane, user, kPDETargetUserPList);
            if (saved == kPDENoErr) saved = own;
            const OSStatus written = PDECoreSaveUserPListArgument(session, user);
            result = saved != kPDENoErr ? saved : written;
        }
        CFStringRef login = CreateLoginName();
        if (login && ppdDict) CFDictionarySetValue(ppdDict, kPDELoginNameKey, login);
        // Done once per context, on its first saving sync; a loading sync does not come here.
        if (!context->cleaned) {
            CleanJobticketAndPlistArgument(context->modelKey, session);
            context->cleaned = true;
        }
    }
    return result;
}

// A frame that cannot be embedded ends the call before open is set and before the pane hears of
// it. An error from the pane's OnOpen is returned, but the context counts as open and is updated
// all the same.
OSStatus PDECoreOnOpen(PDECoreContext* context) {
    if (!context) return kPDEParamErr;
    PDECoreSetUserPaneEnabled(context, true);
    if (!context->embedded) {
        OSStatus err = PDECoreEmbedFrame(context);
        if (err != kPDENoErr) return err;
    }
    context->open = true;
    OSStatus result = kPDENoErr;
    if (context->vtable && context->vtable->OnOpen) result = context->vtable->OnOpen(context->paneContext, 0);
    PDECoreUpdate(context, 0);
    return result;
}

// The open flag falls before the pane's OnClose, so PDECoreIsOpenPDEArgument already answers false
// during that call. The device window is closed and the user pane disabled whatever OnClose
// returns.
OSStatus PDECoreOnClose(PDECoreContext* context) {
    if (!context) return kPDEParamErr;
    context->open = false;
    OSStatus result = kPDENoErr;
    if (context->vtable && context->vtable->OnClose) result = context->vtable->OnClose(context->paneContext);
    PDECoreCloseDeviceWindow(context);
    PDECoreSetUserPaneEnabled(context, false);
    return result;
}

// The outputs are cleared first and filled only at the end, so after an error the caller holds
// nulls and not a half-filled list. A pane without GetSummary gives two empty arrays and success.
OSStatus PDECoreOnGetSummaryText(PDECoreContext* context, CFMutableArrayRef* titles, CFMutableArrayRef* values) {
    if (titles) *titles = nullptr;
    if (values) *values = nullptr;
    if (!context) return kPDEParamErr;
    PDECoreUpdate(context, 0);
    CFMutableArrayRef t = CFArrayCreateMutable();
    CFMutableArrayRef v = CFArrayCreateMutable();
    if (!t || !v) return kPDEMemFullErr;
    if (context->vtable && context->vtable->GetSummary) {
        OSStatus err = context->vtable->GetSummary(context->paneContext, t, v);
        if (err != kPDENoErr) return err;
    }
    if (titles) *titles = t;
    if (values) *values = v;
    return kPDENoErr;
}

// Only the event handlers go here. The context keeps its slot and is still found by session until
// PDECoreReleaseContext.
OSStatus PDECoreOnTerminate(PDECoreContext* context) {
    if (context) PDECoreRemoveEventHandlers(context);
    return kPDENoErr;
}

void PDECoreReleaseContext(PDECoreContext* context) {
    int slot = SlotOf(context);
    if (slot < 0) return;
    // The pane's context is released first, while the core's record still has its slot, so the
    // session accessors still work inside ReleaseContext.
    if (context->paneContext && context->vtable && context->vtable->ReleaseContext)
        context->vtable->ReleaseContext(context->paneContext);
    context->paneContext = nullptr;
    // The finalizers take the context or the address of one of its members, so they all have to
    // run before the delete.
    PDECoreFinalizeDeviceView(context);
    PDECoreFinalizePaperView(context);
    PDECoreFinalizeConstraintState(context);
    UIConstraintsPPDFinalize(&context->ppdConstraints);
    UIConstraintsPPDReleaseChain(&context->ppdConstraintChain);
    PDECoreReleaseFrame(context);
    delete context;
    globalContext[slot] = nullptr;
}

void PDECoreReleaseContextArgument(PMPrintSession session) {
    int slot = SlotOfSession(session);
    if (slot >= 0) PDECoreReleaseContext(globalContext[slot]);
}

PDECoreContext* PDECoreGetContextArgument(PMPrintSession session) {
    int slot = SlotOfSession(session);
    return slot >= 0 ? globalContext[slot] : nullptr;
}

SInt32 PDECoreGetContextIndexArgument(PMPrintSession session) { return SlotOfSession(session); }

// An index within range can still give null, because the slot may be free.
PDECoreContext* PDECoreGetContextByIndex(SInt32 index) {
    if (index < 0 || index >= kPDEMaxContexts) return nullptr;
    return globalContext[index];
}

WindowRef PDECoreGetRootWindowArgument(PMPrintSession session) {
    PDECoreContext* c = PDECoreGetContextArgument(session);
    return c ? c->window : nullptr;
}

// The answer is the key that MyPPDModelGetJobTicketKey gave for the supported model, not a string
// read from the PPD.
CFStringRef PDECoreGetPPDProductNameArgument(PMPrintSession session) {
    PDECoreContext* c = PDECoreGetContextArgument(session);
    return c ? c->modelKey : nullptr;
}

// Stays unset when the session had no current printer at initialize, so callers have to expect
// null even for a known session.
CFStringRef PDECoreGetPrintQueueNameArgument(PMPrintSession session) {
    PDECoreContext* c = PDECoreGetContextArgument(session);
    return c ? c->printerID : nullptr;
}

// The switch control's value goes before the stored view, which serves only while there is no such
// control. 0 means no context, and is neither of the views 1 and 2.
SInt32 PDECoreGetViewStateArgument(PMPrintSession session) {
    PDECoreContext* c = PDECoreGetContextArgument(session);
    if (!c) return 0;
    ControlRef viewSwitch = c->frameControls[kFrameControlViewSwitch];
    return viewSwitch ? GetControl32BitValue(viewSwitch) : c->view;
}

bool PDECoreIsInitializedArgument(PMPrintSession s) {
    PDECoreContext* c = PDECoreGetContextArgument(s);
    return c && c->initialized;
}
bool PDECoreIsEmbededArgument(PMPrintSession s) {
    PDECoreContext* c = PDECoreGetContextArgument(s);
    return c && c->embedded;
}
bool PDECoreIsOpenPDEArgument(PMPrintSession s) {
    PDECoreContext* c = PDECoreGetContextArgument(s);
    return c && c->open;
}
bool PDECoreIsPrintedArgument(PMPrintSession s) {
    PDECoreContext* c = PDECoreGetContextArgument(s);
    return c && c->printed;
}
PDEPaneContext PDECoreGetPaneContextArgument(PMPrintSession s) {
    PDECoreContext* c = PDECoreGetContextArgument(s);
    return c ? c->paneContext : nullptr;
}
const PluginVTable* PDECoreGetPaneVTableArgument(PMPrintSession s) {
    PDECoreContext* c = PDECoreGetContextArgument(s);
    return c ? c->vtable : nullptr;
}
WindowRef PDECoreGetAlertWindowArgument(PMPrintSession s) {
    PDECoreContext* c = PDECoreGetContextArgument(s);
    return c ? c->alertWindow : nullptr;
}
SInt32 PDECoreGetEncryptionTypeArgument(PMPrintSession s) {
    PDECoreContext* c = PDECoreGetContextArgument(s);
    return c ? c->cipherType : 0;
}
SInt32 PDECoreGetEncryptionKeyIDArgument(PMPrintSession s) {
    PDECoreContext* c = PDECoreGetContextArgument(s);
    return c ? c->keyID : 0;
}
SInt32 PDECoreGetEncryptionModelIDArgument(PMPrintSession s) {
    PDECoreContext* c = PDECoreGetContextArgument(s);
    return c ? c->modelID : 0;
}

// The comparison is exact, case included. Without a context, a key or a configured list nothing is
// a target.
bool PDECoreIsEncryptionTargetArgument(const CFStringRef& key, PMPrintSession session) {
    PDECoreContext* c = PDECoreGetContextArgument(session);
    if (!c || !key || !c->encryptTargetKeys) return false;
    for (const CFTypeRef& entry : c->encryptTargetKeys->items)
        if (CFStringEqualTo(CFAsString(entry), key, true)) return true;
    return false;
}

// Tells whether the file's stamp is later than userStamp, the one last taken over by
// PDECoreSyncUserPListTimeStamp. The file's attributes decide only whether that stamp has to be
// read again.
bool PDECoreIsUserPListUpdated(PMPrintSession session) {
    PDECoreContext* c = PDECoreGetContextArgument(session);
    if (!c) return false;
    // Every update asks: the file is parsed again only when it changed.
    struct stat info {};
    CFStringRef path = CreateUserPListPathString(c->modelKey, c->printerID);
    // Without a file to look at, the remembered attributes are dropped, so a file that appears
    // later is read and not taken for the old one.
    if (!path || stat(path->text.c_str(), &info) != 0) {
        c->userFileSeen = {};
        return GetTimeStampFromUserPList(session) > c->userStamp;
    }
    PDECoreContext::UserFileSeen now{.known = true,
                                     .device = uint64_t(info.st_dev),
                                     .inode = uint64_t(info.st_ino),
                                     .size = int64_t(info.st_size),
                                     .seconds = int64_t(info.st_mtim.tv_sec),
                                     .nanoseconds = int64_t(info.st_mtim.tv_nsec)};
    // A file written in the last seconds may change again within the clock's
    // grain without its time moving ("racy" times): such a file is read.
    timespec clock {};
    clock_gettime(CLOCK_REALTIME, &clock);
    // A file written at second 100 is not settled when the clock reads 101, and is settled at 102.
    // A file time ahead of the clock gives a negative difference and also counts as not settled.
    const bool settled = int64_t(clock.tv_sec) - now.seconds >= 2;
    const PDECoreContext::UserFileSeen& seen = c->userFileSeen;
    // The stamp is remembered, not the answer, because userStamp may have moved on since the file
    // was read.
    if (settled && seen.known && seen.device == now.device && seen.inode == now.inode && seen.size == now.size &&
        seen.seconds == now.seconds && seen.nanoseconds == now.nanoseconds)
        return seen.stamp > c->userStamp;
    now.stamp = GetTimeStampFromUserPList(session);
    c->userFileSeen = now;
    return now.stamp > c->userStamp;
}

// Takes the file's present stamp as known. An unknown session gives 0 and changes nothing.
uint64_t PDECoreSyncUserPListTimeStamp(PMPrintSession session) {
    PDECoreContext* c = PDECoreGetContextArgument(session);
    if (!c) return 0;
    c->userStamp = GetTimeStampFromUserPList(session);
    return c->userStamp;
}
