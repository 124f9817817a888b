/*
 * Defines the pane code, equal to the pane's control signature.
 */
#include "PDECoreTypes.h"

const OSType gPDEPaneCode = FourCC("OVOu");
