/*
 * Runs a main panel from a form description: a table of controls, hooks and lists that say how the
 * controls work together. A choice lives in three places, the control, the panel's record and the
 * job ticket, and the steps here copy between them. Opening and loading push records out to
 * controls and ticket; a user's change goes through PanelChanged into ticket and record; an update
 * applies the constraint passes and takes the ticket back into the records. Embedding has to come
 * before the controls can be used, and the panel must be open before its controls are read back.
 */
#include "PDEPanelShape.h"

#include <optional>

#include "CF/Bundle.h"
#include "PDEConstraintPPD.h"
#include "PDEConstraintPasses.h"
#include "PDEConstraintTable.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECoreFeatureHooks.h"
#include "PDECoreFrame.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDOption.h"
#include "PDEPaneShell.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDETextInfo.h"

#include <new>

namespace {

PDEPanelData* Panel(PDEPanelRecord record) { return static_cast<PDEPanelData*>(record); }

// Does nothing without a panel or form, so callers need no test of their own. The record is handed
// over by address and can be changed in place.
template <typename F>
void ForEachRecord(PDEPanelData* panel, F&& f) {
    if (panel && panel->form)
        PDEControlTableForEach(panel->form->table, panel->records,
                               [&](const PDEControlRow& row, PDEControlData& data) { f(row, &data); });
}

// The kinds whose value is one of a PPD option's choices. The update refreshes only these records
// from the ticket.
bool IsChoiceKind(OSType kind) {
    return kind == kControlKindCheckBox || kind == kControlKindPopupButton || kind == kControlKindRadioGroup;
}

// A missing choice matches nothing, not even an empty keyword. Letter case is ignored, unlike in
// PDEPanelSettingIs.
bool ChoiceIs(const CFStringRef& choice, std::string_view keyword) {
    return choice && CFStringEqualsIgnoringCase(CFStringUTF8(choice), keyword);
}

ppd_file_t* PPD(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return ppd;
}

CFStringRef Localized(std::string_view key) {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(key), "Localizable");
}

// Lets a form swap the group id in its tables for another one at run time, for instance where two
// groups share one table row; without the hook the id is used as it stands.
SInt32 Resolve(PDEPanelData* panel, SInt32 groupID) {
    return panel->form->resolveGroup ? panel->form->resolveGroup(panel, groupID) : groupID;
}

PDEPaneShellContext* Shell(PDEPanelData* panel) { return PDEPaneShellGetContextArgument(panel->session); }

// The row is one the panel loads, saves and resets itself.
bool IsOwnRow(const PDEPanelForm* form, const PDEControlRow& row) {
    // With both lists empty the panel owns all its rows. As soon as either has an entry, a row
    // must be named by control id or by key, and the others are left out of loading, saving and
    // resetting.
    if (form->ownRows.empty() && form->ownKeys.empty()) return true;
    for (SInt32 id : form->ownRows)
        if (id == row.controlID) return true;
    for (std::string_view key : form->ownKeys)
        if (!row.key.empty() && key == row.key) return true;
    return false;
}

// Pushes the own records outward, first to the control and then to the ticket.
// PDEPanelReadControls goes the opposite way.
void WriteControls(PDEPanelData* panel) {
    ForEachRecord(panel, [&](const PDEControlRow& row, PDEControlData* data) {
        if (!IsOwnRow(panel->form, row)) return;
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(panel->session, data);
    });
}

// The summary pair of a row: localized title, and the model dictionary's
// choice shown as the PPD's text of it, localized.  Appended when both exist.
void AppendRowSummary(PDEPanelData* panel, const PDEControlRow& row, const CFMutableArrayRef& titles,
                      const CFMutableArrayRef& values) {
    for (const PDEPanelSummaryRow& summary : panel->form->summary) {
        // The first summary entry for the control decides. The return at the end of the block
        // stops the search even if nothing could be appended.
        if (summary.controlID != row.controlID) continue;
        CFStringRef title = Localized(summary.titleKey);
        if (title && summary.indent > 0) title = MyCopyCFStringWithIndent(title, summary.indent, false);
        CFStringRef setting;
        CFStringRef value;
        const CFStringRef key = PDEControlRowKey(row);
        // Each link can be absent: the row's key, the ticket's setting, the PPD's text for it. Any
        // gap leaves value empty, and the row is then left out of the summary.
        if (key && PDECustomGetJobTicketPPDDict(panel->session, key, &setting) == 0 && setting)
            if (CFStringRef alias = PDECustomGetPPDAliasItem(key, setting, PPD(panel->session)))
                value = CFBundleCopyLocalizedString(PDECoreGetBundle(), CFStringUTF8(alias), "Localizable");
        // Titles and values are parallel arrays matched by index, so a pair is added whole or not
        // at all.
        if (title && value) {
            CFArrayAppendValue(titles, title);
            CFArrayAppendValue(values, value);
        }
        return;
    }
}

bool SummaryDialogApplies(PDEPanelData* panel, const PDEPanelSummaryDialogRow& row) {
    // An entry without a key has no condition and applies at once; the others need a ticket
    // setting that equals the given value.
    if (row.key.empty()) return true;
    CFStringRef setting;
    if (PDECustomGetJobTicketPPDDict(panel->session, CFSTR(row.key), &setting) != 0 || !setting) return false;
    return row.ignoreCase ? CFStringEqualsIgnoringCase(CFStringUTF8(setting), row.value)
                          : CFStringUTF8(setting) == row.value;
}

void AppendDialogSummaries(PDEPanelData* panel, SInt32 controlID, const CFMutableArrayRef& titles,
                           const CFMutableArrayRef& values) {
    for (const PDEPanelSummaryDialogRow& row : panel->form->summaryDialogs) {
        // Goes on after a match, so one control can bring in several dialogs. Control id 0 stands
        // for entries tied to no control, which the summary asks for at its end.
        if (row.controlID != controlID || !SummaryDialogApplies(panel, row)) continue;
        if (CoreDialog* dialog = PDEPaneShellGetDialogData(Shell(panel), Resolve(panel, row.groupID)))
            CoreDialogGetSummary(dialog, titles, values, 0);
    }
}

// The tests go from the most specific to the simplest: the row's own function decides alone if
// there is one; control id 0 means always; an empty choice asks whether the control is on;
// otherwise the control's current choice must match.
bool InForce(PDEPanelData* panel, const PDEPanelListRow& row) {
    if (row.when) return row.when(panel);
    if (row.controlID == 0) return true;
    if (row.choice.empty()) return PDEPanelChecked(panel, row.controlID);
    return ChoiceIs(PDEPanelChoice(panel, row.controlID), row.choice);
}

bool OpensDetailSettings(const PDEPanelForm* form, SInt32 controlID) {
    for (SInt32 id : form->detailButtons)
        if (id == controlID) return true;
    return false;
}

void OpenDetailSettings(PDEPanelData* panel) {
    PDEPaneShellContext* shell = Shell(panel);
    if (!shell || !shell->detail || !shell->detail->window.params) return;
    // A negative capacity is raised to 0 first, since converting it to size_t would ask for a huge
    // vector.
    std::vector<SInt32> list(size_t(std::max<SInt32>(shell->detail->window.params->groupCapacity, 0)));
    SInt32 count = 0;
    // Asks for all present groups, in force or not, because the settings window covers the whole
    // pane. If the panel is closed or the ids do not fit, the window stays shut.
    if (!PDEPanelGetDialogList(panel, list.data(), &count, SInt32(list.size()), true)) return;
    shell->detail->window.session = panel->session;
    DetailSetDlgOpenDialog(&shell->detail->window, list.data(), count);
}

void RefreshDetailView(PDEPanelData* panel) {
    PDEPaneShellContext* shell = Shell(panel);
    if (!shell || !shell->detail || !shell->detail->view.params || panel->form->detailList.empty()) return;
    // The list is not seen while the paper view stands in its place: it is
    // filled by the update that the view switch runs when it shows the list.
    // The records still take their controls' values, as the listing does.
    if (PDECoreIsPaperViewShownArgument(panel->session)) {
        if (panel->open) PDEPanelReadControls(panel);
        return;
    }
    std::vector<SInt32> list(size_t(std::max<SInt32>(shell->detail->view.params->groupCapacity, 0)));
    SInt32 count = 0;
    // Here only the groups in force are listed, so the view follows the current choices.
    if (PDEPanelGetDialogList(panel, list.data(), &count, SInt32(list.size()), false))
        DetailViewUpdateArgument(&shell->detail->view, list.data(), count, panel->session);
}

// The change road of every bound control.
OSStatus PanelChanged(void* userData, WindowRef, PDEControlData* data, EventRef, SInt32) {
    PDEPanelData* panel = Panel(userData);
    if (!panel || !data || !data->control) return kPDENoErr;
    const PDEPanelForm* form = panel->form;
    PMPrintSession session = panel->session;
    // Once the dialog has printed, later changes are dropped unless the form asks for them.
    if (!form->changesWhenPrinted && PDECoreIsPrintedArgument(session)) return kPDENoErr;
    ControlID id{0, 0};
    GetControlID(data->control, &id);
    // A detail button carries no setting, so it is dealt with before the hooks and the table
    // lookup.
    if (OpensDetailSettings(form, id.id)) {
        OpenDetailSettings(panel);
        return kPDENoErr;
    }
    if (form->changing) form->changing(panel, data, id.id);
    const PDEControlRow* row = form->table.find(id.id);
    // A control that leads to a dialog: the dialog first.
    for (const PDEPanelDialogRow& road : form->dialogs) {
        if (road.controlID != id.id) continue;
        if (road.choice.empty()) {
            // Breaking leaves only the dialog search: the switched-off value still goes on to the
            // steps below and reaches the ticket.
            if (GetControl32BitValue(data->control) == 0) break;  // turned off: no dialog
            if (!PDEPanelRunGroupDialog(panel, Resolve(panel, road.groupID))) {
                // A cancelled dialog turns the control off again. Neither ticket nor record has
                // taken the new value yet, so they need no undoing here.
                SetControl32BitValue(data->control, 0);
                return kPDENoErr;
            }
            break;
        }
        const SInt32 item = GetControl32BitValue(data->control);
        // Control values count from 1 and option indexes from 0, so the third menu item has value
        // 3 and index 2.
        CFStringRef chosen = data->option ? PPDUIOptionIndexToKey(data->option, item - 1) : CFStringRef();
        // Continues rather than stops, because the same control may have another entry for a
        // different choice.
        if (!ChoiceIs(chosen, road.choice)) continue;
        if (!PDEPanelRunGroupDialog(panel, Resolve(panel, road.groupID))) {
            // The record still holds the old choice, as it is updated only in the common step, so
            // writing it back to the control undoes the user's pick.
            PDEControlDataUpdateControl(data);  // the previous choice again
            return kPDENoErr;
        }
        break;
    }
    // Without a key there is no ticket entry to write. Such a control, or one outside the table,
    // acts only through the changed hook.
    if (!row || row->key.empty()) {
        if (form->changed) form->changed(panel, data, id.id);
        return kPDENoErr;
    }
    // A form that answers true has handled the change completely, including any ticket write and
    // core update it needs.
    if (form->keyedChange && form->keyedChange(panel, data, id.id)) return kPDENoErr;
    // The common step: the choice into the ticket and the record, then the
    // core's update.
    const CFStringRef key = PDEControlRowKey(*row);
    if (row->kind == kControlKindCheckBox)
        PDECustomSetJobTicketWithCheckboxArgument(key, data->control, data->option, session);
    else if (row->kind == kControlKindPopupButton)
        PDECustomSetJobTicketWithPopupButtonArgument(key, data->control, data->option, session);
    else if (row->kind == kControlKindRadioGroup)
        PDECustomSetJobTicketWithRadioButtonArgument(key, data->control, data->option, session);
    // The record follows the ticket before the core's update is asked for, so that work done in
    // the update finds control, ticket and record in agreement.
    PDEControlDataUpdateSetting(data);
    PDECoreUpdateArgument(1, session);
    return kPDENoErr;
}

// ------------------------------------------------------------ window order

// The pane's windows that stand over the print window, in the order they
// are brought back.
std::vector<WindowRef> PaneWindows(PDEPanelData* panel) {
    std::vector<WindowRef> windows;
    PDEPaneShellContext* shell = Shell(panel);
    if (!shell) return windows;
    // The detail window is in the list only for forms that set this flag.
    if (panel->form->detailWindowFirst) windows.push_back(shell->detail ? shell->detail->window.window : nullptr);
    for (SInt32 group : panel->form->windowGroups) {
        CoreDialog* dialog = PDEPaneShellGetDialogData(shell, group);
        windows.push_back(dialog ? dialog->window : nullptr);
    }
    PDECoreContext* core = PDECoreGetContextArgument(panel->session);
    windows.push_back(PDECoreGetDeviceWindow(core));
    windows.push_back(PDECoreGetVersionWindow(core));
    return windows;
}

void BringBack(WindowRef window) {
    // A stored pointer can outlive its window, so its validity is tested before the window is
    // shown.
    if (!window || !IsValidWindowPtr(window)) return;
    ShowWindow(window);
    SelectWindow(window);
}

// Keeps the pane's windows together with the print window while it is hidden and shown again. It
// answers not handled on each path, so the event still reaches the other handlers.
OSStatus WindowExpandEventHandler(EventHandlerCallRef, EventRef event, void* userData) {
    PDEPanelData* panel = Panel(userData);
    if (!panel || !PDECoreGetContextArgument(panel->session)) return kPDEEventNotHandled;
    WindowRef print = PDECoreGetRootWindowArgument(panel->session);
    switch (GetEventKind(event)) {
    case kEventWindowHiding:
        // Notes which window is in front while hiding begins, so that one outside the pane's list
        // can be restored too.
        panel->hiddenFront = FrontWindow();
        break;
    case kEventWindowShown:
        if (print && FrontWindow() == print) {
            std::vector<WindowRef> windows = PaneWindows(panel);
            for (WindowRef w : windows) BringBack(w);
            WindowRef remembered = panel->hiddenFront;
            // Cleared as soon as it is taken, so a later showing without a hiding before it does
            // not raise an old window again.
            panel->hiddenFront = nullptr;
            // The print window and the listed windows have been dealt with, so the remembered one
            // is raised separately only if it is none of these. Raised last, it ends up in front.
            bool known = remembered == print;
            for (WindowRef w : windows) known = known || (w && w == remembered);
            if (remembered && !known) BringBack(remembered);
        }
        break;
    default:
        break;
    }
    return kPDEEventNotHandled;
}

OSStatus WindowActivatedEventHandler(EventHandlerCallRef, EventRef, void* userData) {
    PDEPanelData* panel = Panel(userData);
    if (!panel) return kPDEEventNotHandled;
    WindowRef print = PDECoreGetRootWindowArgument(panel->session);
    // Acts only if the print window itself is in front; when another window already covers it the
    // order is left alone.
    if (print && FrontWindow() == print) {
        for (WindowRef w : PaneWindows(panel))
            if (w && IsValidWindowPtr(w) && GetWRefCon(w) != kCoreDialogDisposingRefCon) BringBack(w);
        // The alert comes after all the others so that it lies on top of them.
        BringBack(PDECoreGetAlertWindowArgument(panel->session));
    }
    return kPDEEventNotHandled;
}

// ------------------------------------------------------------ tabs

void ShowTab(PDEPanelData* panel, SInt32 part) {
    const PDEPanelTabs& tabs = panel->form->tabs;
    // The window is found through the pane area saved at embedding, so this cannot run earlier.
    WindowRef window = GetControlOwner(panel->paneArea);
    ControlRef tab = PDEFindPaneControl(window, tabs.tabID);
    if (!tab) return;
    SetControl32BitValue(tab, part);
    for (size_t i = 0; i < tabs.paneIDs.size(); ++i) {
        ControlRef pane = PDEFindPaneControl(window, tabs.paneIDs[i]);
        if (!pane) continue;
        // Tab parts count from 1 and the pane list from 0: part 2 of three panes shows paneIDs[1]
        // and hides the other two.
        if (SInt32(i) + 1 == part) ShowControl(pane);
        else HideControl(pane);
    }
    Draw1Control(tab);
}

// The tabs' localized titles, joined by "|" as the tab control keeps them;
// a title that is missing leaves the nib's titles.
void SetTabTitles(ControlRef tab, const PDEPanelTabs& tabs) {
    if (tabs.titleKeys.empty()) return;
    std::string titles;
    for (std::string_view key : tabs.titleKeys) {
        CFStringRef title = Localized(key);
        // A lookup that gives back the key itself found no translation. The return comes before
        // the control is touched, so the titles are replaced all together or not at all.
        if (!title || CFStringUTF8(title) == key) return;
        if (!titles.empty()) titles += '|';
        titles += CFStringUTF8(title);
    }
    SetControlTitleWithCFString(tab, CFSTR(titles));
}

void TabAction(ControlRef tab, ControlPartCode part) {
    if (!tab) return;
    // The panel travels in the control's reference, which PDEPanelShapeDeleteData clears; a tab
    // without a reference is ignored by the next test.
    PDEPanelData* panel = Panel(reinterpret_cast<void*>(GetControlReference(tab)));
    // Part 0 means that no tab was hit, and a part beyond the pane list has nothing to show.
    if (!panel || part < 1 || size_t(part) > panel->form->tabs.paneIDs.size()) return;
    ShowTab(panel, part);
    PDECoreUpdateArgument(1, panel->session);
}

}  // namespace

// ------------------------------------------------------------ the MainPanelVTable

OSStatus PDEPanelCreateData(const PDEPanelForm* form, PDEPanelRecord* out, PMPrintSession session) {
    if (!out || !form) return kPDEParamErr;
    auto* panel = new (std::nothrow) PDEPanelData;
    if (!panel) return kPDEMemFullErr;
    panel->form = form;
    panel->session = session;
    // Sized once from the table. Event handlers and PDEPanelDataFor hold or hand out addresses of
    // these records, so the vector must not grow afterwards.
    panel->records = std::vector<PDEControlData>(size_t(form->table.recordCount()));
    CFDictionaryRef main =
        CFAsDictionary(MyEntryPListCopyCustomValueArgument(PDECoreGetPPDProductNameArgument(session), session, "Main"));
    ppd_file_t* ppd = PPD(session);
    // Each record learns its PPD option and its entry in the customization list's "Main"
    // dictionary; a row without a key gets no such entry.
    ForEachRecord(panel, [&](const PDEControlRow& row, PDEControlData* data) {
        PDEControlDataInitialize(data, row.kind, PDEControlRowKey(row), ppd,
                                 row.key.empty() ? CFDictionaryRef()
                                                 : CFAsDictionary(CFDictionaryGetValue(main, row.key)));
    });
    // Paired with the deletion of the help table in PDEPanelShapeDeleteData.
    PDECoreCreateCSTHelpTableArgument(session);
    *out = panel;
    return kPDENoErr;
}

OSStatus PDEPanelShapeDeleteData(PDEPanelRecord record) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    // A dialog ended without closing the pane still lets go of the print
    // window's handlers; the tab control, which stays in the print window,
    // no longer acts for this panel.
    PDEPanelShapeOnClose(panel);
    // The control may already be gone or may have been given another action since; only an action
    // set by this panel is removed.
    if (UIIsValidControl(panel->tab) && GetControlAction(panel->tab) == TabAction) {
        SetControlAction(panel->tab, nullptr);
        SetControlReference(panel->tab, 0);
    }
    // The help table and the constraint list are released through the session's core context, so
    // these calls are left out when that context no longer exists.
    if (PDECoreGetContextArgument(panel->session)) {
        PDECoreDeleteCSTHelpTableArgument(panel->session);
        panel->records.clear();
        if (panel->ppdList && panel->ppdCount > 0) ReleaseUIConstrainstPPDListForEveryUserPaneArgument(panel->session);
    }
    delete panel;
    return kPDENoErr;
}

OSStatus PDEPanelShapeOnEmbed(PDEPanelRecord record, ControlRef paneArea, ControlRef) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDEParamErr;
    panel->paneArea = paneArea;
    const PDEPanelForm* form = panel->form;
    PDEPaneShellContext* shell = Shell(panel);
    // Without a shell context the nib of the core's own bundle name is used instead of the pane's.
    const CFStringRef nib = shell ? PDEPaneShellNibName(*shell->descriptor) : PDECoreGetGlobalBundleName();
    OSStatus err = EmbedControlsFromNib(nib, CFSTR(form->windowName), paneArea);
    if (err) return err;
    WindowRef window = GetControlOwner(paneArea);
    ForEachRecord(panel, [&](const PDEControlRow& row, PDEControlData* data) {
        ControlRef control = PDEFindPaneControl(window, row.controlID);
        // A row may name a control that the nib lacks. Its record stays usable without a control,
        // which is why later steps test data->control.
        if (!control) return;
        // The panel is registered as the user data that PanelChanged casts back, so it must live
        // as long as the handlers.
        PDEControlDataInstallHandlers(data, control, PanelChanged, panel);
        // Menus and check boxes take their items from the PPD; radio groups keep what the nib gave
        // them.
        if (row.kind == kControlKindPopupButton || row.kind == kControlKindCheckBox)
            PDECustomSetPPDItemsForControlArgument(PDEControlRowKey(row), row.kind, control, data->option,
                                                   panel->session);
        MySetPdeControlInvisible(data);
    });
    if (form->tabs.tabID) {
        if (ControlRef tab = PDEFindPaneControl(window, form->tabs.tabID)) {
            panel->tab = tab;
            SetTabTitles(tab, form->tabs);
            // The reference is set before the action, so TabAction finds its panel from the first
            // click on.
            SetControlReference(tab, reinterpret_cast<SRefCon>(panel));
            SetControlAction(tab, TabAction);
            ShowTab(panel, 1);
        }
    }
    return kPDENoErr;
}

OSStatus PDEPanelShapeOnOpen(PDEPanelRecord record, SInt32) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    WindowRef print = PDECoreGetRootWindowArgument(panel->session);
    // Opening can happen repeatedly, and the test keeps a second pair of handlers from being
    // installed; closing removes them again.
    if (print && !panel->windowHandler.installed()) {
        static constexpr EventTypeSpec kOrder[] = {{kEventClassWindow, kEventWindowExpand},
                                                   {kEventClassWindow, kEventWindowExpanded},
                                                   {kEventClassWindow, kEventWindowShown},
                                                   {kEventClassWindow, kEventWindowHiding},
                                                   {kEventClassWindow, kEventWindowHidden}};
        static constexpr EventTypeSpec kActivated[] = {{kEventClassWindow, kEventWindowActivated}};
        panel->windowHandler = ScopedEventHandler(GetWindowEventTarget(print), WindowExpandEventHandler, kOrder, panel);
        panel->activateHandler =
            ScopedEventHandler(GetWindowEventTarget(print), WindowActivatedEventHandler, kActivated, panel);
    }
    // The panel is marked open only after the load. Until then nothing reads the controls back, so
    // their old state cannot overwrite the records being filled.
    PDEPanelShapeLoadData(record, PDECoreGetModelDictionary(panel->session), kPDETargetModelDictionary);
    panel->open = true;
    return kPDENoErr;
}

// Harmless to repeat, as it only clears the flag and resets the two handlers;
// PDEPanelShapeDeleteData relies on that.
OSStatus PDEPanelShapeOnClose(PDEPanelRecord record) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    panel->open = false;
    panel->windowHandler.reset();
    panel->activateHandler.reset();
    return kPDENoErr;
}

// Works in a fixed order: build the constraint data if needed, run the passes, apply forced
// states, refresh the views, then take the ticket into the records. Later steps build on what the
// earlier ones changed.
OSStatus PDEPanelShapeOnUpdate(PDEPanelRecord record, int) {
    CFBundleStringsScope strings;  // the summaries look many strings up: each table once
    PDEPanelData* panel = Panel(record);
    if (!panel || !PDECoreGetContextArgument(panel->session)) return kPDENoErr;
    const PDEPanelForm* form = panel->form;
    PMPrintSession session = panel->session;
    // Some forms want the constraint list tried again at each update as long as it came out empty;
    // otherwise a list once made is kept, even with a count of 0.
    const bool again = form->ppdList == PDEPanelPPDList::againWhileEmpty && panel->ppdCount == 0;
    if (!panel->ppdList || again) {
        panel->tableCopy = PDEControlTableCopy(form->table, panel->records);
        SInt32 count = 0;
        // A list is freed whatever its length, also when it is made again.
        panel->ppdList.reset(CreateUIConstrainstPPDListForEveryUserPaneArgument(form->keys, &count, session));
        panel->ppdCount = panel->ppdList ? count : 0;
        // The rules are settled together with the table copy, so a choice that depends on the
        // session is made when the data is built and not at each update.
        panel->rules = form->chooseRules ? form->chooseRules(session) : form->rules;
    }
    WindowRef window = PDECoreGetRootWindowArgument(session);
    ControlTableEntry* table = panel->tableCopy.data();
    const SInt32 rows = SInt32(panel->tableCopy.size());
    // The passes, the forced states, the detail view and the records' refresh
    // read the model dictionary many times: resolved once.
    std::optional<PDECoreModelDictionaryScope> model(std::in_place, session);
    // The fixed rules go first, then the customization list's constraints, then those of the PPD.
    // The second pass needs the help table and the third at least one constraint, so each is
    // skipped without its data.
    UpdateUIConstraintsSOLIDArgument(table, rows, panel->rules, form->keys, form->keyCount, window, session);
    if (PDECoreGetCSTHelpTablePtrArgument(session))
        UpdateUIConstraintsPLISTArgument(table, rows, form->keys, form->keyCount, window, session);
    if (panel->ppdCount > 0)
        UpdateUIConstraintsPPDArgument(table, rows, panel->ppdList.get(), panel->ppdCount, form->keys, form->keyCount,
                                       window, session);
    // Applied after the passes so that the form has the last word on the controls it forces.
    if (form->forcedStates) form->forcedStates(panel);
    RefreshDetailView(panel);
    if (form->paneDetail && panel->open) {
        // The form's own detail drawing looks at the records, so they are brought up to date with
        // the controls first.
        PDEPanelReadControls(panel);
        form->paneDetail(panel);
    }
    if (form->tabs.tabID)
        if (ControlRef tab = PDEFindPaneControl(window, form->tabs.tabID)) Draw1Control(tab);
    // The ticket's values (which the passes may have moved) into the records.
    ForEachRecord(panel, [&](const PDEControlRow& row, PDEControlData* data) {
        if (row.key.empty() || !data->enabled || !IsChoiceKind(row.kind)) return;
        CFStringRef value;
        // An absent or empty ticket value leaves the record as it is instead of clearing it.
        if (PDECustomGetJobTicketPPDDict(session, PDEControlRowKey(row), &value) == 0 && value &&
            CFStringGetLength(value) > 0)
            PDEControlDataSetPPDValueString(data, value);
    });
    // Ends the shared model dictionary before the salvages run, so that these do not work inside
    // the cached scope.
    model.reset();
    // The counter is still 0 during the first update, so salvaging starts with the second one,
    // after the panel has been set up once.
    if (form->salvage && panel->updates > 0) PDEPaneShellSalvageArgument(session, false);
    ++panel->updates;
    return kPDENoErr;
}

OSStatus PDEPanelShapeOnOK(PDEPanelRecord record) {
    PDEPanelData* panel = Panel(record);
    return panel && panel->form->onOK ? panel->form->onOK(panel) : kPDENoErr;
}

OSStatus PDEPanelShapeOnReset(PDEPanelRecord record) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    ForEachRecord(panel, [&](const PDEControlRow& row, PDEControlData* data) {
        if (!IsOwnRow(panel->form, row)) return;
        PDEControlDataSetDefaultSetting(data);
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(panel->session, data);
    });
    // Defaults may clash with states the form imposes, so those are put back after all own rows
    // are reset.
    if (panel->form->forcedStates) panel->form->forcedStates(panel);
    return kPDENoErr;
}

// Only the model dictionary fills the records. For other targets just the hook runs, and the
// records as they stand are written out again if the frame is embedded.
OSStatus PDEPanelShapeLoadData(PDEPanelRecord record, const CFMutableDictionaryRef& dict, int target) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    if (panel->form->beforeLoad) panel->form->beforeLoad(panel, dict, target);
    if (target == kPDETargetModelDictionary) {
        ForEachRecord(panel, [&](const PDEControlRow& row, PDEControlData* data) {
            // Skipped rows keep their old value. Disabled records are normally among them, but a
            // form with loadsHidden loads those too.
            if (row.key.empty() || !IsOwnRow(panel->form, row) || (!data->enabled && !panel->form->loadsHidden))
                return;
            CFStringRef value = CFAsString(CFDictionaryGetValue(dict, row.key));
            // A missing or empty entry means the default, not the previous value; otherwise a
            // choice from an earlier load would survive in a dictionary that does not mention it.
            if (!value || CFStringGetLength(value) == 0)
                PDEControlDataSetDefaultSetting(data);
            else
                PDEControlDataSetPPDValueString(data, value);
        });
    }
    // Without an embedded frame neither controls nor ticket are touched, and the loaded values
    // wait in the records.
    if (PDECoreIsEmbededArgument(panel->session)) WriteControls(panel);
    return kPDENoErr;
}

OSStatus PDEPanelShapeSaveData(PDEPanelRecord record, const CFMutableDictionaryRef& dict, int target) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    // While closed, the records are taken as they are, since the controls may not have been loaded
    // from them.
    if (panel->open) PDEPanelReadControls(panel);
    const PDEPanelForm* form = panel->form;
    if ((target == kPDETargetModelDictionary || form->savesEveryTarget) && dict) {
        // Own keys are removed first, also those of disabled rows, because the second walk writes
        // only enabled ones. A row that was enabled at the last save and is disabled now thus
        // leaves no old value behind.
        for (const PDEControlRow& row : form->table.rows())
            if (!row.key.empty() && IsOwnRow(form, row)) CFDictionaryRemoveValue(dict, row.key);
        ForEachRecord(panel, [&](const PDEControlRow& row, PDEControlData* data) {
            if (row.key.empty() || !data->enabled || !IsOwnRow(form, row)) return;
            // A copy is stored, so the dictionary keeps its own string when the record changes
            // later.
            if (CFStringRef value = PDEControlDataGetPPDValueString(data))
                CFDictionarySetValue(dict, row.key, CFStringCreateCopy(value));
        });
    }
    // Runs for every target and even without a dictionary, so the hook must test both itself.
    if (panel->form->afterSave) panel->form->afterSave(panel, dict, target);
    return kPDENoErr;
}

OSStatus PDEPanelShapeGetTitle(PDEPanelRecord record, CFStringRef* title) {
    PDEPanelData* panel = Panel(record);
    if (!panel || !title) return kPDEParamErr;
    *title = Localized(panel->form->titleKey);
    return kPDENoErr;
}

OSStatus PDEPanelShapeGetSummary(PDEPanelRecord record, const CFMutableArrayRef& titles,
                                 const CFMutableArrayRef& values) {
    PDEPanelData* panel = Panel(record);
    if (!panel || !titles || !values) return kPDENoErr;
    ForEachRecord(panel, [&](const PDEControlRow& row, PDEControlData* data) {
        // A disabled row is left out together with the dialogs tied to it.
        if (!data->enabled) return;
        AppendRowSummary(panel, row, titles, values);
        AppendDialogSummaries(panel, row.controlID, titles, values);
    });
    AppendDialogSummaries(panel, 0, titles, values);
    return kPDENoErr;
}

// ------------------------------------------------------------ the shape's steps

PDEPanelData* PDEPanelFromMainForm(const MainPanelVTable* vtable, PDEPanelRecord record) {
    // The record's real type is known only through its table: the shape's own DeleteData marks a
    // record as PDEPanelData. Anything else gives none instead of a wrong cast.
    return vtable && vtable->DeleteData == PDEPanelShapeDeleteData ? Panel(record) : nullptr;
}

PDEPanelData* PDEPanelGetArgument(PMPrintSession session) {
    PDEPaneShellContext* shell = PDEPaneShellGetContextArgument(session);
    return shell ? PDEPanelFromMainForm(shell->mainVTable, shell->mainRecord) : nullptr;
}

// Pointer and count agree: either a list with a positive count, or none and 0. The list stays the
// panel's and can be replaced by a later update, so callers should not keep it.
const ppd_const_t* PDEPaneShellGetPPDConstraints(PMPrintSession session, SInt32* count) {
    PDEPanelData* panel = PDEPanelGetArgument(session);
    const bool has = panel && panel->ppdList && panel->ppdCount > 0;
    if (count) *count = has ? panel->ppdCount : 0;
    return has ? panel->ppdList.get() : nullptr;
}

PDEControlData* PDEPanelDataFor(PDEPanelData* panel, SInt32 controlID) {
    const PDEControlRow* row = panel && panel->form ? panel->form->table.find(controlID) : nullptr;
    // A row can exist without a record, so its index is checked at both ends before use. The
    // address given out is valid until the panel is deleted.
    return row && row->record >= 0 && size_t(row->record) < panel->records.size()
               ? &panel->records[size_t(row->record)]
               : nullptr;
}

CFStringRef PDEPanelChoice(PDEPanelData* panel, SInt32 controlID) {
    return PDEControlDataGetPPDValueString(PDEPanelDataFor(panel, controlID));
}

// Answers from the record, not the control, so a fresh click counts only after the record was
// updated; an id without a record is unchecked.
Boolean PDEPanelChecked(PDEPanelData* panel, SInt32 controlID) {
    PDEControlData* data = PDEPanelDataFor(panel, controlID);
    return data && data->currentValue != 0;
}

// Reads the ticket instead of the record and compares exactly, letter case included. A missing
// setting or value is never equal.
Boolean PDEPanelSettingIs(PMPrintSession session, const CFStringRef& key, const CFStringRef& value) {
    CFStringRef setting;
    return PDECustomGetJobTicketPPDDict(session, key, &setting) == 0 && setting && value &&
           CFStringUTF8(setting) == CFStringUTF8(value);
}

// Pulls each bound control's value into its record, without writing to the ticket.
void PDEPanelReadControls(PDEPanelData* panel) {
    ForEachRecord(panel, [](const PDEControlRow&, PDEControlData* data) {
        if (data->control) PDEControlDataUpdateSetting(data);
    });
}

// With enabled false the value is imposed on record, control and ticket, and the control is greyed
// out. With enabled true the control is only released: checked is ignored and the current value
// stays.
void PDEPanelForce(PDEPanelData* panel, SInt32 controlID, Boolean checked, Boolean enabled) {
    PDEControlData* data = PDEPanelDataFor(panel, controlID);
    if (!data) return;
    if (!enabled) {
        data->currentValue = checked ? 1 : 0;
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(panel->session, data);
        if (data->control) DisableControl(data->control);
    } else if (data->control) {
        EnableControl(data->control);
    }
}

Boolean PDEPanelRunGroupDialog(PDEPanelData* panel, SInt32 groupID) {
    CoreDialog* dialog = PDEPaneShellGetDialogData(Shell(panel), groupID);
    // An absent dialog, or one whose values are already saved, counts as agreed, so the change
    // that led here goes through without asking.
    if (!dialog || CoreDialogIsSaved(dialog)) return true;
    CoreDialogOpenArgument(dialog, 0, nullptr, panel->session);
    const bool ok = dialog->result == kCoreDialogResultOK;
    // After a cancel the salvages run for all groups of the pane, not just the one whose dialog
    // was shown.
    if (!ok && panel->form->salvage) PDEPaneShellSalvageArgument(panel->session, true);
    return ok;
}

Boolean PDEPanelGetDialogList(PDEPanelData* panel, SInt32* list, SInt32* count, SInt32 capacity, Boolean all) {
    if (!panel || !panel->open) return false;
    // Brings the records up to date first, because InForce decides by them. This happens even if
    // the caller wants all groups.
    PDEPanelReadControls(panel);
    PDEPaneShellContext* shell = Shell(panel);
    if (!shell) return false;
    std::vector<SInt32> ids;
    for (const PDEPanelListRow& row : panel->form->detailList)
        if (PDEPaneShellGetGroupKind(shell, row.groupID) != 0 && (all || InForce(panel, row)))
            ids.push_back(row.groupID);
    const SInt32 n = SInt32(ids.size());
    // Set before the capacity test, so a caller whose list was too short still learns how many
    // places are needed.
    if (count) *count = n;
    if (list) {
        if (capacity < n) return false;
        // The rest of the list is filled with 0: ids 4 and 9 with capacity 4 give 4, 9, 0, 0,
        // while capacity 1 fails above with count 2 and the list unwritten.
        for (SInt32 i = 0; i < capacity; ++i) list[i] = i < n ? ids[size_t(i)] : 0;
    }
    return true;
}
