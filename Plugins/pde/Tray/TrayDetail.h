// The Tray pane's detail view: the list in the core frame's detail group
// that shows, for every tray from the second on whose paper-source item the
// printer has installed, its name and the media the model dictionary holds
// for it ("TrayListSetting"), each tray closed by a separator; and, in front
// of them under the 2M form with the Auto tray chosen, the job's own paper
// source and media.
#pragma once

#include "PDEPPDOption.h"
#include "PDEScopedEventHandler.h"
#include "PDETrayInfo.h"
#include "UI/UIDataBrowser.h"

#include <array>
#include <memory>
#include <vector>

struct TrayDetailView {
    ControlRef list = nullptr;   // 2001 of "DetailInfo"
    ControlRef popup = nullptr;  // 2002, whose menu holds the paper sources
    TrayPopupStates states;      // one per paper source
    ScopedEventHandler itemDataHandler;
    ScopedEventHandler notificationHandler;
    Boolean inUse = false;
    TrayInfoOwnedOptions options;
    TrayInfoItem current;             // the job's paper source and its media
    std::vector<TrayInfoItem> trays;  // trays 2 to n: tray k (from 1) is paper source k + 1
    Boolean lastAuto = false;         // the job's source was the Auto tray at the last refresh
    Boolean autoGroup = false;        // the 2M form lists the Auto tray's group

    TrayInfoOptions optionTable() const;
};

// Row numbers within a group; an item id is group * 100 + row, group 0 the
// job's own source, group k tray k.
enum : DataBrowserItemID {
    kTrayDetailName = 1,
    kTrayDetailSeparator = 10,
    kTrayDetailGroupStep = 100,
};

// Sets the view up: in use only when the pane has a tray-list or paper-type
// group, the PPD has the paper source and a media option, and the window
// "DetailInfo" embeds into the detail group with its list 2001 and pop-up
// 2002.  0, or the error of finding the list or the pop-up.
OSStatus TrayDetailViewInitializeArgument(TrayDetailView* view, ControlRef detailGroup, PMPrintSession session);
// Reads the sources again from the model dictionary.  The rows are made
// again when the pop-up's item states changed or the job's source became or
// stopped being the Auto tray; otherwise they are redrawn.  Nothing before
// the core frame is embedded, nor for a view not in use.  0.
OSStatus TrayDetailViewUpdateArgument(TrayDetailView* view, PMPrintSession session);
// Removes the handlers and lets go of the options, trays and states.  0.
OSStatus TrayDetailViewFinalize(TrayDetailView* view);
// The job's source from the model dictionary and each tray's media from
// "TrayListSetting"; PPD defaults for what is missing.  False without the
// paper-source option.
bool GetTrayTicketInfoArgument(TrayDetailView* view, PMPrintSession session);
// The text of one item of the list, or none.
CFStringRef TrayDetailCopyItemText(const TrayDetailView* view, DataBrowserItemID item);
