// The feature icon row under the paper preview: up to eight small icons
// that sum up the job (page layout, output method, combination, fold,
// watermark or overlay, image quality, authentication, account track, copy
// guard), chosen by name from the facts the preview read, and the note on
// pages per sheet.
#pragma once

#include "PDEPaperView.h"

// The icon type of an icon file: 'ICN' and the file's own byte.
constexpr OSType IconViewIconType(UInt8 byte) { return (OSType('I') << 24) | (OSType('C') << 16) | (OSType('N') << 8) | byte; }

// Sets the icons whose file names changed since the last update, shows the
// shown ones and hides the others, and shows or hides the pages-per-sheet
// note.  Nothing before the core context is initialized.
OSStatus IconViewUpdate(PDEPaperView* view);
// Chooses the namers of the two setting icons from what the job offers;
// called by the preview's update.
void IconViewChooseSettingNamers(PDEPaperView* view);

// The setting-icon namers.
Boolean GetIconName2in1(PDEPaperView* view, const CFMutableStringRef& path, OSType* type);
Boolean GetIconNameFold(PDEPaperView* view, const CFMutableStringRef& path, OSType* type);
Boolean GetIconNameWMark(PDEPaperView* view, const CFMutableStringRef& path, OSType* type);
Boolean GetIconNameForm(PDEPaperView* view, const CFMutableStringRef& path, OSType* type);
Boolean GetIconNameWMarkForm(PDEPaperView* view, const CFMutableStringRef& path, OSType* type);
