// The Cover pane's detail view: the list in the core frame's detail group
// that shows the body paper of the job (the paper of every page that is no
// cover) as the model dictionary holds it: its paper source, type, colour,
// pre-punched state and weight.  Each tray's paper from the Tray pane's
// "TrayListSetting" is kept beside it, and the hidden paper-source pop-up
// tells which trays the printer has installed.
#pragma once

#include "PDEPPDOption.h"
#include "PDEScopedEventHandler.h"
#include "PDETrayInfo.h"
#include "UI/UIDataBrowser.h"

#include <array>
#include <memory>
#include <vector>

// The view of one print dialog.  The list shows rows only while it is
// valid: the PPD has "OVInputSlot" and at least one of the four media
// options.
struct CoverDetailView {
    ControlRef browser = nullptr;  // 2901 of "DetailInfo"
    ControlRef popup = nullptr;    // 2902, whose menu holds the paper sources
    TrayPopupStates states;        // one per choice of "OVInputSlot"; none without it
    ScopedEventHandler itemDataHandler;
    ScopedEventHandler notificationHandler;
    Boolean valid = false;
    // "OVInputSlot", "MediaType", "OVMediaColor", "Prepunched", "OVMediaWeight";
    // none where the PPD lacks one.
    TrayInfoOwnedOptions options;
    TrayInfoItem body;
    std::vector<TrayInfoItem> trays;  // tray i (from 1) is choice i of "OVInputSlot"

    TrayInfoOptions optionTable() const;
};

// Row ids of the list: the heading, a label and a value row per option the
// PPD has, the separator.
enum : DataBrowserItemID {
    kCoverDetailHeading = 1,
    kCoverDetailSeparator = 12,
};

// Sets the view up in the print window's detail group: the PPD's options,
// the trays and their installed states, the body's paper, the list's rows
// and its handlers (none of these for a view that is not valid).  0, or the
// error of finding list 2901.
OSStatus CoverDetailViewInitializeArgument(CoverDetailView* view, PMPrintSession session);
// Reads the paper again.  When the pop-up's item states changed since they
// were last read, the rows are made again; otherwise they are redrawn.
// Nothing before the core frame is embedded, nor for a view that is not
// valid.  0.
OSStatus CoverDetailViewUpdateArgument(CoverDetailView* view, PMPrintSession session);
// Removes the handlers and lets go of the options, trays and states; the
// record may be set up again.  0.
OSStatus CoverDetailViewFinalize(CoverDetailView* view);
