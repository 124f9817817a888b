// The list-edit dialog's paper preview in picture 3104: the sheet the
// selected row makes, drawn from ten transparent layers whose files follow
// the job's settings and the row's own duplex, blank sheets, punch and
// staples (FolioPreviewNames).  The layers are read again only when one of
// the row's values changed since the last drawing.
#pragma once

#include "FolioPreviewNames.h"
#include "PDEScopedEventHandler.h"
#include "UI/UIToolkit.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

// What the preview last drew from a row; cleared at each opening of the
// dialog, so that its first update reads the layers.
struct FolioPreviewDrawn {
    bool valid = false;
    FolioPreviewRowValues values;
};

struct FolioPreview {
    ControlRef picture = nullptr;
    FolioPreviewState state;
    std::array<std::optional<std::string>, kFolioPreviewLayers> files;  // none: the layer is not drawn
    std::array<CGImageRef, kFolioPreviewLayers> images{};                // none: not drawn, or no such file
    ScopedEventHandler drawHandler;

    FolioPreview() = default;
    FolioPreview(const FolioPreview&) = delete;
    FolioPreview& operator=(const FolioPreview&) = delete;
    ~FolioPreview();
};

// The preview of the dialog window's picture 3104, its drawing handler
// installed (a window without the picture gets a preview that draws
// nothing).
std::unique_ptr<FolioPreview> LEPaperViewInitialize(WindowRef window, PMPrintSession session);

// Draws the selected row (1-based item of the rows) again: a page row with
// its own values, a body row or a flagged row with the job's settings (the
// caption 3101 then says so).  Nothing when the row's values equal the last
// drawing's.  Answers whether the layers were read again.
bool LEPaperViewUpdate(FolioPreview* preview, FolioPreviewDrawn* drawn, const FolioLists& lists, SInt32 item,
                       WindowRef window, PMPrintSession session);
