#include "PDECoreTypes.h"

const OSType gPDEPaneCode = PDEFourCC("OVOu");
