// The four-character code of the controls the core looks for, as the
// Finishing bundle gives it.
#include "FinishingPlugin.h"

const OSType gPDEPaneCode = kFinishingPaneCode;
