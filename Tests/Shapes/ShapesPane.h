// A pane on the pane shell and both shapes, for the shapes' own tests: a
// main panel of 60 records (edit texts "P01" ... "P60", controls 1 to 60,
// and a check box 900 that opens the "Rows" dialog) and one group "Rows"
// whose form has 50 records (edit texts "D01" ... "D50", controls 101 to
// 150), both from tables generated at compile time; the nib is written by
// the fixture.  A print dialog of a temporary root hosts it, registered as
// the Output bundle.
#pragma once

#include "PDECoreContext.h"
#include "PDEDialogShape.h"
#include "PDEPaneShell.h"
#include "PDEPanelShape.h"
#include "TestBundle.h"
#include "TestSupport.h"
#include "UI/UIDriver.h"

#include <functional>
#include <memory>
#include <string>

inline constexpr OSType kShapesSignature = FourCC("OVOu");
inline constexpr SInt32 kShapesPanelRows = 60;
inline constexpr SInt32 kShapesDialogRows = 50;
inline constexpr SInt32 kShapesBoxID = 900;
inline constexpr SInt32 kShapesFirstDialogID = 101;
inline constexpr SInt32 kShapesRowsGroup = 1;

const PluginVTable* ShapesPaneVTable();
// The operations of the "Rows" form.
const DialogVTable* ShapesRowsVTable();

// What the pane's hooks are made to do.
struct ShapesHooks {
    // Thrown by the main form's GetSummary: 0 none, 1 std::runtime_error,
    // 2 std::bad_alloc.
    int throwInSummary = 0;
    // Calls of the "Rows" form's own LoadData.
    int ownLoads = 0;
};
ShapesHooks& Shapes();

class ShapesDialog {
public:
    explicit ShapesDialog(bool open = true);
    ~ShapesDialog();
    ShapesDialog(const ShapesDialog&) = delete;
    ShapesDialog& operator=(const ShapesDialog&) = delete;

    OSStatus initializeResult() const { return host_->initializeResult(); }
    PMPrintSession session() const { return session_; }
    PDECoreContext* core() const { return host_->context(); }
    WindowRef window() const { return host_->window(); }
    ControlRef control(SInt32 id) const { return UIFindControl(window(), kShapesSignature, id); }
    PDEPanelData* panel() const { return PDEPanelGetArgument(session_); }
    CoreDialog* rows() const { return PDEPaneShellGetDialogArgument(session_, kShapesRowsGroup); }
    PDEDialogRecord* rowsRecord() const;
    // The model dictionary's string, or "<none>".
    std::string model(const std::string& key) const;
    const TempRoot& root() const { return root_; }
    // The bundle's factory instance (the print dialog's doorway).
    void* instance() const { return factory_; }

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

// "P01", "D50" ...
std::string ShapesKey(char letter, SInt32 row);
